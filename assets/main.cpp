// make-assets OUTDIR [--preview DIR]: writes OUTDIR/KESTOVA.KVX and OUTDIR/shade.ary, and with
// --preview the pictures as PPM files into DIR. The output is the same on every run.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assets/palette_design.h"
#include "assets/pictures.h"
#include "assets/preview.h"
#include "kestova/files/archive_writer.h"

namespace {

bool writeFile(std::string const& path, std::vector<std::uint8_t> const& bytes)
{
    // A failed open leaves the stream in a failed state; the write then does nothing and the
    // returned status is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}

int main(int argc, char** argv)
{
    using namespace kestova;
    std::string outdir, preview;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        // A trailing --preview without a directory fails this test, and its leading dashes keep it
        // from being taken as OUTDIR, so it ends in the usage message. So does a second plain
        // argument.
        if (arg == "--preview" && i + 1 < argc)
            preview = argv[++i];
        else if (outdir.empty() && arg.rfind("--", 0) != 0)
            outdir = arg;
        else {
            std::fprintf(stderr, "usage: make-assets OUTDIR [--preview DIR]\n");
            return 2;
        }
    }
    if (outdir.empty()) {
        std::fprintf(stderr, "usage: make-assets OUTDIR [--preview DIR]\n");
        return 2;
    }

    // As a real archive would: the sunset whichever way is smaller (coded), the valley plain,
    // the figures run-length coded.
    std::vector<ArchiveImage> images {
        { "SUNSET", assets::SunsetLake(), RecordStorage::Smaller },
        { "REST", assets::RestingDragon(), RecordStorage::Coded },
        { "LEVEL", assets::FlyingDragon(assets::WingPose::Level), RecordStorage::Coded },
        { "DOWN", assets::FlyingDragon(assets::WingPose::Down), RecordStorage::Coded },
        { "UP", assets::FlyingDragon(assets::WingPose::Up), RecordStorage::Coded },
        { "VALLEY", assets::SummerValley(), RecordStorage::Plain },
    };
    // The archive is built completely in memory before any file is opened, so an image that does
    // not fit leaves existing output untouched.
    auto const archive = BuildArchive(images);
    if (!archive) {
        std::fprintf(stderr, "make-assets: an image does not fit an archive record\n");
        return 1;
    }
    auto const palette = assets::DesignPalette();
    // The || stops at the first failure: shade.ary is not attempted when the archive cannot be
    // written, but an archive already written stays. The palette goes out as its 768 raw bytes,
    // with no header.
    if (!writeFile(outdir + "/KESTOVA.KVX", *archive)
        || !writeFile(outdir + "/shade.ary", std::vector<std::uint8_t>(palette.begin(), palette.end()))) {
        std::fprintf(stderr, "make-assets: cannot write into %s\n", outdir.c_str());
        return 1;
    }
    if (!preview.empty()) {
        // The blocks keep the archive's order, sunset first and valley last. Previews come after
        // the real output, so a failure here returns 1 with both output files already in place.
        std::vector<std::vector<std::uint8_t>> blocks;
        for (auto const& image : images)
            blocks.push_back(image.block);
        if (!assets::WritePreviews(preview, blocks, palette)) {
            std::fprintf(stderr, "make-assets: cannot write previews into %s\n", preview.c_str());
            return 1;
        }
    }
    return 0;
}
