// kvx: the image archive tool. See `kvx --help` and `kvx SUBCOMMAND --help`.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"

int main(int argc, char** argv)
{
    CLI::App app { "kvx: lists, extracts and packs image archives, and converts palette files." };
    app.name("kvx");
    app.require_subcommand(1);

    std::string archive;
    auto* list = app.add_subcommand("list", "List the images of an archive.");
    list->add_option("ARCHIVE", archive, "The image archive")->required();

    long long number = 0;
    std::string png;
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
    convert->footer("Formats by extension: .ary, a palette file (768 bytes, 6-bit components); .png, a swatch of "
                    "16 x 16 squares; .gpl, a GIMP palette. Components are widened as (v * 255 + 31) / 63 and "
                    "narrowed to the nearest 6-bit value.");
    convert->add_option("IN", palette_in, "The palette to read")->required();
    convert->add_option("OUT", palette_out, "The palette to write")->required();

    CLI11_PARSE(app, argc, argv);

    try {
        if (list->parsed())
            kvx::ListArchive(archive, std::cout);
        else if (extract->parsed())
            kvx::ExtractImage(archive, number, png, palette);
        else if (pack->parsed())
            kvx::PackArchive(archive, images);
        else if (convert->parsed())
            kvx::ConvertPalette(palette_in, palette_out);
    } catch (kvx::Failure const& failure) {
        std::fprintf(stderr, "kvx: %s\n", failure.what());
        return 1;
    } catch (std::exception const& e) {
        std::fprintf(stderr, "kvx: %s\n", e.what());
        return 1;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
