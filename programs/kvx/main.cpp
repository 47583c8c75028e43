// kvx: the image archive tool. See `kvx --help` and `kvx SUBCOMMAND --help`.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>
#include <sstream>

#include "programs/common/output_file.h"
#include "programs/common/same_file.h"
#include "kestova/files/shown_name.h"
#include "programs/common/standard_streams.h"
#include "programs/common/tool_error.h"
#include "programs/kvx/commands.h"
#include "programs/kvx/failure.h"
#include "programs/kvx/image_number.h"

namespace {

using kestova::programs::kExitFailure;
using kestova::programs::kExitSuccess;
using kestova::programs::kExitUsage;

// Shared by the footers of extract, pack and palette, the commands that write a file.
constexpr char const* kReplacing = "An output that exists is replaced only once all of the new one is written; it keeps "
                                   "its permissions (and, as root, its owner). Other hard links to it keep the old "
                                   "contents. An output that is one of the inputs is refused.";

}

int main(int argc, char** argv)
{
    // Comes first, before any argument is parsed or any file is opened.
    kestova::programs::GuardStandardStreams();
    CLI::App app { "kvx: lists, extracts and packs image archives, and converts palette files." };
    app.name("kvx");
    // Exactly one subcommand must be given. The dispatch at the end relies on this: one of its
    // branches runs, so `done` doesn't keep its initial success by accident.
    app.require_subcommand(1);
    // The help to see is the subcommand's, when one was given.
    app.failure_message([](CLI::App const* failed, CLI::Error const& e) {
        // Stays so when the error came before any subcommand was recognised; `kvx extract` without
        // its arguments points to `kvx extract --help` instead.
        std::string help = "kvx --help";
        for (auto const* command : failed->get_subcommands())
            help = "kvx " + command->get_name() + " --help";
        return std::string("kvx: ") + e.what() + " (see " + help + ")\n";
    });

    // Bound to the first argument of list, extract and pack alike. As only one of them can be
    // parsed, they don't overwrite each other's value.
    std::string archive;
    auto* list = app.add_subcommand("list", "List the images of an archive.");
    list->add_option("ARCHIVE", archive, "The image archive")->required();

    std::string number_text;
    std::string png;
    // Stays empty unless --palette is given, which is how pack tells the default palette from a
    // chosen one. The extract and pack options both fill it.
    std::optional<std::string> palette;
    auto* extract = app.add_subcommand("extract", "Write one image of an archive as an indexed PNG.");
    extract->footer(std::string("OUT may be a folder: the PNG is written in it as LABEL.png when the image's label is a "
                                "plain file name (letters, digits, '.', '_' and '-', not starting with '.' or '-'), else as "
                                "N.png; packing that file gives the label back. ")
        + kReplacing);
    extract->add_option("ARCHIVE", archive, "The image archive")->required();
    // Taken as text so that ParseImageNumber decides what counts as a number, and not the
    // conversion of the option parser.
    extract->add_option("N", number_text, "The image's number, from 1")->required();
    extract->add_option("OUT", png, "The PNG to write, or a folder to write it in")->required();
    extract->add_option("--palette", palette, "Palette (.ary, .png or .gpl) for the PNG's colours [default: shade.ary beside the archive]");

    std::vector<std::string> images;
    bool nearest = false;
    auto* pack = app.add_subcommand("pack", "Write an archive of PNGs.");
    pack->footer(std::string("Each pixel becomes the entry of the archive's colour table that has its colour (the PNG's "
                             "own table gives an indexed PNG's colours; a pixel of alpha 0 is colour 0, the clear one). "
                             "A colour the table lacks is an error, unless --nearest. Each image is stored plain or "
                             "run-length coded, whichever is smaller; its label is the file name without folder and "
                             "extension. ")
        + kReplacing);
    pack->add_option("OUT", archive, "The archive to write")->required();
    // Takes all the words after OUT, so `kvx pack OUT a.png b.png` makes a.png image 1 and b.png
    // image 2.
    pack->add_option("IMAGE", images, "PNGs (indexed or not), in the order of the archive")->required();
    pack->add_option("--palette", palette, "The archive's colour table (.ary, .png or .gpl) [default: shade.ary beside OUT]");
    pack->add_flag("--nearest", nearest, "Give a colour the table lacks its nearest entry, and say how many pixels moved");

    std::string palette_in, palette_out;
    auto* convert = app.add_subcommand("palette", "Convert a palette between .ary, .png and .gpl.");
    convert->footer(std::string("Formats by extension: .ary, a palette file (768 bytes, 6-bit components); .png, a swatch "
                                "of 16 x 16 squares; an indexed PNG is read as its colour table, any other as a swatch (its "
                                "sides multiples of 16, each square's colour taken at its centre); .gpl, a GIMP palette. A table of fewer than 256 colours is completed with black, "
                                "as stderr says. Components are widened as (v * 255 + 31) / 63 and narrowed to the "
                                "nearest 6-bit value. ")
        + kReplacing);
    convert->add_option("IN", palette_in, "The palette to read")->required();
    convert->add_option("OUT", palette_out, "The palette to write")->required();

    try {
        // Throws for --help as well as for mistakes; the two are told apart by the exit code of
        // the exception, which is 0 for help.
        app.parse(argc, argv);
    } catch (CLI::ParseError const& e) {
        // CLI11 takes a word that names no command for a missing command.
        if (e.get_exit_code() != 0 && app.get_subcommands().empty()) {
            // Looks for the first word that isn't an option: `kvx lst FILE` names 'lst' as the
            // unknown command. When there is no such word, as with a bare `kvx`, the parser's own
            // message is printed below.
            for (int i = 1; i < argc; ++i)
                if (argv[i][0] != '-') {
                    std::fprintf(stderr, "kvx: unknown command '%s'; see kvx --help\n", argv[i]);
                    return kExitUsage;
                }
        }
        // Prints the help or the error text. The parser has a separate code for each kind of
        // error; they all become the one usage status here.
        if (app.exit(e) != 0)
            return kExitUsage;
        // --help: its text too must reach standard output.
        if (std::string reason; !kestova::programs::FlushStandardOutput(reason)) {
            std::fprintf(stderr, "kvx: cannot write standard output: %s\n", reason.c_str());
            return kExitFailure;
        }
        return kExitSuccess;
    }
    // A file name that is empty names no file: a slip, as an option left without its value.
    for (auto const* command : app.get_subcommands())
        for (auto const* option : command->get_options())
            if (option->count() > 0 && option->get_type_size() != 0)
                for (auto const& value : option->results())
                    if (value.empty())
                        return kestova::programs::Report("kvx",
                            kestova::programs::UsageError(option->get_name() + " needs a name", "kvx " + command->get_name() + " --help"));

    // For messages that are complete apart from the tool's name, such as the error of a Status,
    // which already names its file.
    auto fail = [](std::string const& message) { return kestova::programs::Report("kvx", kestova::programs::Failure(message)); };
    // Set by extract, pack and palette; list returns from its own branch, since it has a text to
    // print and may have several problems to report.
    kestova::Status done;
    try {
        if (list->parsed()) {
            // The listing would land on the archive itself (`1<> ARCHIVE`, `>> ARCHIVE`).
            if (kestova::programs::StandardOutputIsOneOf({ archive }))
                return fail("standard output is the same file as the input " + kestova::ShownName(archive) + "; nothing was written");
            // The listing is collected in memory first, so when ListArchive fails, standard output
            // has received no part of it.
            std::ostringstream listing;
            std::vector<std::string> problems;
            if (auto const listed = kestova::kvx::ListArchive(archive, listing, problems); !listed)
                return fail(listed.error());
            kestova::programs::OutputFile out;
            out.open_standard_output();
            // A listing that cannot be written in full, for instance to a full disk, must end as a
            // failure and not pass for a complete one.
            if (!out.write(listing.str()) || !out.commit())
                return fail("cannot write standard output: " + out.error());
            // Printed after the commit, so the problems follow the finished listing instead of
            // landing among its rows.
            for (auto const& problem : problems)
                std::fprintf(stderr, "kvx: %s\n", problem.c_str());
            // With problems the listing has still been printed, but a script can see from the
            // status that the archive is damaged.
            return problems.empty() ? kExitSuccess : kExitFailure;
        }
        if (extract->parsed()) {
            auto const number = kestova::kvx::ParseImageNumber(number_text);
            // Text such as "3x" is a usage error. A number too large for 64 bits gets past this
            // test as the largest value and is left to ExtractImage.
            if (!number)
                return kestova::programs::Report("kvx", kestova::programs::UsageError("N must be an image number, 1 or more", "kvx extract --help"));
            done = kestova::kvx::ExtractImage(archive, *number, png, palette);
        } else if (pack->parsed()) {
            done = kestova::kvx::PackArchive(archive, images, palette, nearest);
        } else if (convert->parsed()) {
            done = kestova::kvx::ConvertPalette(palette_in, palette_out);
        }
    } catch (std::bad_alloc const&) {
        // Covers memory running out in any of the commands, which would otherwise end the program
        // without a message of its own.
        return fail("out of memory");
    }
    return done ? kExitSuccess : fail(done.error());
}
