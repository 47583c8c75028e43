// make-gallery DATA_DIR TEMPLATE OUT_DIR: the gallery page of the transitions, OUT_DIR/gallery.html
// with the strips beside it (gallery-NAME.png), all written or none.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "kestova/pages/location.h"
#include "programs/common/regular_input.h"
#include "programs/common/staged_folder.h"
#include "programs/common/tool_error.h"
#include "programs/gallery/gallery_page.h"

namespace {

using namespace kestova;

constexpr char kUsage[] = "usage: make-gallery DATA_DIR TEMPLATE OUT_DIR\n"
                          "Plays every transition on its own between two pictures of DATA_DIR's KESTOVA.KVX, through\n"
                          "its shade.ary, and writes OUT_DIR/gallery.html (TEMPLATE with its entries) and the strips\n"
                          "of their steps beside it, OUT_DIR/gallery-NAME.png.\n";

int Fail(std::string const& what)
{
    std::fprintf(stderr, "make-gallery: %s\n", what.c_str());
    return programs::kExitFailure;
}

// Full-screen picture `number` of the archive: the 64000 pixels after its block's header.
bool ReadPicture(std::uint16_t handle, std::uint16_t number, Page& page)
{
    // Two zero words are 4 bytes, so an image left as it is here fails the size test below.
    std::vector<std::uint16_t> image(2, 0);
    ReadImage(image, handle, number);
    auto const bytes = BytesOf(std::as_const(image));
    // The header's 4 bytes and the whole picture must be there before the copy; bytes beyond them
    // are ignored.
    if (bytes.size() < 4 + kPictureBytes)
        return false;
    std::memcpy(page.data(), bytes.data() + 4, kPictureBytes);
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return programs::kExitSuccess;
    }
    // Gives the status back instead of ending the program, so each use has to return it from main.
    auto usage_error = [](std::string const& what) {
        std::fprintf(stderr, "make-gallery: %s (see --help)\n", what.c_str());
        return programs::kExitUsage;
    };
    // Runs before the count of arguments is checked, so that a mistyped option is named and not
    // reported as a wrong number of arguments. A lone "-" passes as an ordinary argument.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            return usage_error(std::string("unknown option '") + argv[i] + "'");
    if (argc != 4)
        return usage_error("needs three arguments, DATA_DIR TEMPLATE OUT_DIR; " + std::to_string(argc - 1) + " given");
    std::filesystem::path const data = argv[1];
    std::filesystem::path const out = std::filesystem::absolute(argv[3]);

    std::string page_template;
    if (std::string const reason = programs::ReadRegularInput(argv[2], page_template); !reason.empty())
        return Fail(std::string(argv[2]) + ": cannot read the template: " + reason);
    // GalleryPage returns a template without the mark unchanged, which would give a page with no
    // entries, so it is turned away here, before any transition is played.
    if (page_template.find("<!-- entries -->") == std::string::npos)
        return Fail(std::string(argv[2]) + ": has no line <!-- entries --> for the entries");

    platform::ColorTable colors {};
    std::string palette;
    if (std::string const reason = programs::ReadRegularInput((data / "shade.ary").string(), palette); !reason.empty())
        return Fail((data / "shade.ary").string() + ": cannot read: " + reason);
    // The copy below takes colors.size() bytes from the file's text, so a shorter file must not
    // get past this test; a longer one is no palette either.
    if (palette.size() != colors.size())
        return Fail((data / "shade.ary").string() + ": not a palette file of 768 bytes");
    std::memcpy(colors.data(), palette.data(), colors.size());

    // The backdrop, then the first picture, as the fly-by and the tours show them.
    std::string const archive = (data / "KESTOVA.KVX").string();
    std::uint16_t handle = 0;
    std::uint32_t size = 0;
    // The location covers the path and its closing null, hence the size plus one.
    FileOpen(ConstByteLocation { std::span(reinterpret_cast<std::uint8_t const*>(archive.c_str()), archive.size() + 1) }, handle, size);
    // The handle starts at 0, and one that is still 0 means that the archive did not open.
    // CheckRegularInput is asked only then, to find a reason for the message; it may have none,
    // and the message then ends without one.
    if (handle == 0) {
        std::string const reason = programs::CheckRegularInput(archive);
        return Fail(archive + ": cannot be opened" + (reason.empty() ? "" : ": " + reason));
    }
    Page from {};
    Page to {};
    // Image 6 is the picture each transition starts from and image 1 the one it leads to. The
    // second is not read when the first fails.
    bool const read = ReadPicture(handle, 6, from) && ReadPicture(handle, 1, to);
    // Closed before the result is looked at, so that the failing path closes it too.
    FileClose(handle);
    if (!read)
        return Fail(archive + ": images 1 and 6 are not full-screen pictures");

    // Each record keeps a pointer to its entry, and the names are read through it further down, so
    // the entries must outlast this loop.
    std::vector<programs::TransitionRecord> records;
    for (auto const& entry : AllTransitions())
        records.push_back(programs::RecordTransition(entry, from, to, colors));

    // Holds the output until everything has been made: each file is written at the folder's
    // writing path and added by name, and commit comes last. A return before commit ends the run
    // as a failure, so a new output file has to be written above that call.
    programs::StagedFolder folder;
    if (!folder.open(out.string()))
        return Fail("cannot write the gallery into '" + out.string() + "': " + folder.error());
    auto write = [&](std::string const& name, void const* bytes, std::size_t count) {
        std::ofstream file(folder.writing_path(name), std::ios::binary);
        file.write(static_cast<char const*>(bytes), static_cast<std::streamsize>(count));
        // Closing flushes what is still buffered, so a failure at that point, such as a full disk,
        // shows in the test below. A file that failed to open is caught there as well, and the
        // name is added only after the test.
        file.close();
        if (!file)
            return false;
        folder.add(name);
        return true;
    };
    for (auto const& record : records) {
        auto const png = programs::StripPng(record);
        std::string const name = "gallery-" + std::string(record.entry->name) + ".png";
        // An empty strip is StripPng's sign of a failed encoding and is reported like a failed
        // write.
        if (png.empty() || !write(name, png.data(), png.size()))
            return Fail((out / name).string() + ": cannot be written");
    }
    std::string const page = programs::GalleryPage(page_template, records);
    if (!write("gallery.html", page.data(), page.size()))
        return Fail((out / "gallery.html").string() + ": cannot be written");
    if (!folder.commit())
        return Fail("cannot write the gallery into '" + out.string() + "': " + folder.error());
    return programs::kExitSuccess;
}
