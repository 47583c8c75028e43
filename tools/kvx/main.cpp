// kvx: the image archive tool. See `kvx --help` and `kvx SUBCOMMAND --help`.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>

#include "tools/common/output_file.h"
#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"

// Sets up the four subcommands, parses the command line into the variables below, then runs the
// chosen command. A command that fails gives status 1, and an unknown command gives 2.
int main(int argc, char** argv)
{
    CLI::App app { "kvx: lists, extracts and packs image archives, and converts palette files." };
    app.name("kvx");
    // Exactly one subcommand has to be given; the dispatch further down relies on it.
    app.require_subcommand(1);

    // Shared by list, extract and pack, which works because only one of them is parsed in a run.
    // CLI11 keeps references to these variables, so they must outlive the parse.
    std::string archive;
    auto* list = app.add_subcommand("list", "List the images of an archive.");
    list->add_option("ARCHIVE", archive, "The image archive")->required();

    long long number = 0;
    std::string png;
    // Stays empty unless --palette is given, which is how ExtractImage knows to use the default.
    std::optional<std::string> palette;
    auto* extract = app.add_subcommand("extract", "Write one image of an archive as an indexed PNG.");
    extract->add_option("ARCHIVE", archive, "The image archive")->required();
    extract->add_option("N", number, "The image's number, from 1")->required();
    extract->add_option("OUT", png, "The PNG to write")->required();
    extract->add_option("--palette", palette, "Palette file (.ary) for the PNG's colours [default: shade.ary beside the archive]");

    std::vector<std::string> images;
    auto* pack = app.add_subcommand("pack", "Write an archive of indexed PNGs.");
    pack->footer("Each image is stored plain or run-length coded, whichever is smaller; its label is the file "
                 "name without folder and extension. An existing archive is replaced only once all of the new "
                 "one is written.");
    pack->add_option("OUT", archive, "The archive to write")->required();
    pack->add_option("IMAGE", images, "Indexed PNGs, in the order of the archive")->required();

    std::string palette_in, palette_out;
    auto* convert = app.add_subcommand("palette", "Convert a palette between .ary, .png and .gpl.");
    // By the footer's formula, with integer division, the 6-bit value 32 widens to 8191 / 63 =
    // 130, and 63 widens to 255.
    convert->footer("Formats by extension: .ary, a palette file (768 bytes, 6-bit components); .png, a swatch of "
                    "16 x 16 squares; .gpl, a GIMP palette. Components are widened as (v * 255 + 31) / 63 and "
                    "narrowed to the nearest 6-bit value.");
    convert->add_option("IN", palette_in, "The palette to read")->required();
    convert->add_option("OUT", palette_out, "The palette to write")->required();

    try {
        app.parse(argc, argv);
    } catch (CLI::ParseError const& e) {
        // CLI11 takes a word that names no command for a missing command.
        if (e.get_exit_code() != 0 && app.get_subcommands().empty()) {
            // The first argument without a leading '-' is taken as the mistyped command: `kvx lst
            // pictures` reports 'lst'. If there is none, CLI11's own message is used.
            for (int i = 1; i < argc; ++i)
                if (argv[i][0] != '-') {
                    std::fprintf(stderr, "kvx: unknown command '%s'; see kvx --help\n", argv[i]);
                    return 2;
                }
        }
        // A request for help also arrives as a ParseError, with exit code 0; exit() prints the
        // text and returns the status.
        return app.exit(e);
    }

    try {
        if (list->parsed()) {
            // The listing is gathered in memory, so nothing reaches standard output if ListArchive
            // throws.
            std::ostringstream listing;
            std::vector<std::string> problems;
            kvx::ListArchive(archive, listing, problems);
            kestova::tools::OutputFile out;
            out.open_standard_output();
            // Commit is checked as well as write, so output that fails late, as on a full disk,
            // does not end with status 0.
            if (!out.write(listing.str()) || !out.commit()) {
                std::fprintf(stderr, "kvx: %s: cannot write: %s\n", out.target().c_str(), out.error().c_str());
                return 1;
            }
            // Problems follow once the listing is out, so the two do not mix on a terminal. Even
            // one makes the status 1, although the listing was printed.
            for (auto const& problem : problems)
                std::fprintf(stderr, "kvx: %s\n", problem.c_str());
            return problems.empty() ? 0 : 1;
        }
        // One of these three was parsed, since list has returned and a subcommand is required, so
        // no final else is needed.
        if (extract->parsed())
            kvx::ExtractImage(archive, number, png, palette);
        else if (pack->parsed())
            kvx::PackArchive(archive, images);
        else if (convert->parsed())
            kvx::ConvertPalette(palette_in, palette_out);
    } catch (kvx::Failure const& failure) {
        // Failure derives from std::exception, so its handler has to come first. Its text already
        // starts with the file name.
        std::fprintf(stderr, "kvx: %s\n", failure.what());
        return 1;
    } catch (std::exception const& e) {
        // Whatever else the libraries throw, such as std::bad_alloc, ends in a message and status
        // 1 instead of std::terminate.
        std::fprintf(stderr, "kvx: %s\n", e.what());
        return 1;
    }
    return 0;
}
