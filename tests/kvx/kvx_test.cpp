#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/archive_fixture.h"
#include "kestova/files/archive_writer.h"
#include "programs/kvx/archive_file.h"
#include "programs/kvx/failure.h"
#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "kestova/pages/image_block.h"
#include "kestova/pages/location.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(std::string const& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes read_bytes(fs::path const& path)
{
    auto const s = slurp(path);
    return Bytes(s.begin(), s.end());
}

void write_bytes(fs::path const& path, Bytes const& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An image block of the given size: flat stripes or noise.
Bytes block(unsigned width, unsigned height, bool noisy, unsigned seed)
{
    Bytes b { static_cast<std::uint8_t>(width * 8), static_cast<std::uint8_t>(width * 8 >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8) };
    std::mt19937 rng(seed);
    for (unsigned i = 0; i < width * height; ++i)
        b.push_back(static_cast<std::uint8_t>(noisy ? rng() : i / 50 % 4));
    return b;
}

class KvxTest : public ::testing::Test {
protected:
    KvxTest()
    {
        dir = fs::temp_directory_path() / ("kestova-kvx-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        images = {
            { "flat", block(64, 40, false, 1), kestova::RecordStorage::Smaller },
            { "noise", block(17, 5, true, 2), kestova::RecordStorage::Smaller },
            { "odd\x1b[31m\"q", block(3, 3, true, 3), kestova::RecordStorage::Coded },
        };
        archive = dir / "A.KVX";
        write_bytes(archive, *kestova::BuildArchive(images));
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<std::uint8_t>(i * 7 % 64);
        write_bytes(dir / "shade.ary", Bytes(palette.begin(), palette.end()));
    }
    ~KvxTest() override
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs kvx with standard output to `out` (default: a file read back into Result::out).
    Result kvx(std::vector<std::string> const& args, std::string const& out = {}) const
    {
        // A kvx that waits for ever (on a FIFO, say) is ended, and its status shows it.
        std::string command = "timeout 20 " + quoted(KVX_EXE);
        for (auto const& a : args) {
            command += ' ';
            command += quoted(a);
        }
        command += " >";
        command += quoted(out.empty() ? (dir / "stdout").string() : out);
        command += " 2>";
        command += quoted((dir / "stderr").string());
        command += " </dev/null";
        int const raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = out.empty() ? slurp(dir / "stdout") : std::string();
        r.err = slurp(dir / "stderr");
        fs::remove(dir / "stdout");
        fs::remove(dir / "stderr");
        return r;
    }

    std::string path(std::string const& name) const { return (dir / name).string(); }

    // The image blocks of an archive as the library's reader gives them, cut to their size.
    std::vector<Bytes> library_blocks(fs::path const& file, std::size_t count) const
    {
        auto const text = file.string();
        Bytes name(text.begin(), text.end());
        name.push_back(0);
        std::uint16_t handle = 0;
        std::uint32_t size = 0;
        kestova::FileOpen(kestova::ConstByteLocation { name }, handle, size);
        EXPECT_NE(handle, 0);
        std::vector<Bytes> out;
        for (std::uint16_t n = 1; n <= count; ++n) {
            std::vector<std::uint16_t> image;
            kestova::ReadImage(image, handle, n);
            auto const bytes = kestova::BytesOf(image);
            auto const dims = kestova::ReadImageSize(kestova::ConstByteLocation { bytes });
            std::size_t const used = std::min(bytes.size(), 4 + std::size_t(dims.width) * std::size_t(dims.height));
            out.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
        }
        kestova::FileClose(handle);
        return out;
    }

    fs::path dir;
    fs::path archive;
    std::vector<kestova::ArchiveImage> images;
    std::array<std::uint8_t, 768> palette {};
};

// Reads the PLTE into `colours` (256 entries); its entry count, or -1 on an error. Holds only
// plain values, so libpng's longjmp skips no destructor.
int read_plte(FILE* f, png_color* colors)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    int count = -1;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        png_colorp plte = nullptr;
        int n = 0;
        if (png_get_PLTE(png, info, &plte, &n) && n <= 256) {
            std::copy(plte, plte + n, colors);
            count = n;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return count;
}

// The PLTE of a PNG file, as 8-bit components (empty if it has none).
Bytes png_palette(fs::path const& file)
{
    Bytes out;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return out;
    std::array<png_color, 256> colors {};
    int const count = read_plte(f, colors.data());
    std::fclose(f);
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), { colors[i].red, colors[i].green, colors[i].blue });
    return out;
}

TEST_F(KvxTest, ListShowsEveryImageWithLabelsEscaped)
{
    auto const r = kvx({ "list", archive.string() });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 images"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"flat\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"odd\\x1b[31m\\\"q\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a raw control byte reached the terminal";
    EXPECT_NE(r.out.find("64x40"), std::string::npos);
    EXPECT_NE(r.out.find("17x5"), std::string::npos);
    EXPECT_NE(r.out.find("coded"), std::string::npos);
    EXPECT_NE(r.out.find("plain"), std::string::npos);
}

TEST_F(KvxTest, ExtractThenPackGivesThePicturesBack)
{
    std::vector<std::string> pngs;
    for (int n = 1; n <= 3; ++n) {
        pngs.push_back(path("image" + std::to_string(n) + ".png"));
        auto const r = kvx({ "extract", archive.string(), std::to_string(n), pngs.back() });
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // The default palette is shade.ary beside the archive, widened to 8 bits.
    Bytes widened;
    for (auto v : palette)
        widened.push_back(static_cast<std::uint8_t>((v * 255 + 31) / 63));
    EXPECT_EQ(png_palette(pngs[0]), widened);

    std::vector<std::string> args { "pack", path("B.KVX") };
    args.insert(args.end(), pngs.begin(), pngs.end());
    auto const r = kvx(args);
    ASSERT_EQ(r.status, 0) << r.err;
    auto const original = library_blocks(archive, 3);
    auto const packed = library_blocks(dir / "B.KVX", 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(original[i], images[i].block) << "image " << i + 1;
        EXPECT_EQ(packed[i], images[i].block) << "image " << i + 1;
    }
    // Labels from the file names' stems.
    auto const listed = kvx({ "list", path("B.KVX") });
    EXPECT_NE(listed.out.find("\"image2\""), std::string::npos) << listed.out;
    // Packing picks the smaller storage: the flat picture coded, the noise plain.
    EXPECT_NE(listed.out.find("coded"), std::string::npos);
    EXPECT_NE(listed.out.find("plain"), std::string::npos);
}

TEST_F(KvxTest, ExtractTakesThePaletteOption)
{
    Bytes other(768, 63);
    write_bytes(dir / "white.ary", other);
    auto const r = kvx({ "extract", archive.string(), "2", path("w.png"), "--palette", path("white.ary") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(png_palette(dir / "w.png"), Bytes(768, 255));
}

TEST_F(KvxTest, PaletteConversionsRoundTrip)
{
    for (auto const* via : { "s.png", "s.gpl" }) {
        ASSERT_EQ(kvx({ "palette", path("shade.ary"), path(via) }).status, 0) << via;
        ASSERT_EQ(kvx({ "palette", path(via), path("back.ary") }).status, 0) << via;
        EXPECT_EQ(read_bytes(dir / "back.ary"), Bytes(palette.begin(), palette.end())) << via;
    }
    EXPECT_EQ(slurp(dir / "s.gpl").rfind("GIMP Palette\n", 0), 0u);
}

TEST_F(KvxTest, PackFailureLeavesTheExistingArchiveUntouched)
{
    ASSERT_EQ(kvx({ "extract", archive.string(), "1", path("good.png") }).status, 0);
    write_bytes(dir / "bad.png", { 'n', 'o', 't' });
    Bytes const before = read_bytes(archive);
    auto const r = kvx({ "pack", archive.string(), path("good.png"), path("bad.png") });
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(read_bytes(archive), before);
    for (auto const& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

TEST_F(KvxTest, EverySubcommandHasHelp)
{
    for (auto const* sub : { "list", "extract", "pack", "palette" }) {
        auto const r = kvx({ sub, "--help" });
        EXPECT_EQ(r.status, 0) << sub;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << sub;
    }
}

// Malformed input: one line "kvx: FILE: what" on stderr and a non-zero exit.
TEST_F(KvxTest, MalformedInputGetsOneLineNamingTheFile)
{
    ASSERT_EQ(kvx({ "palette", path("shade.ary"), path("swatch.png") }).status, 0); // an RGB PNG
    write_bytes(dir / "text.png", Bytes(40, 'x'));
    Bytes truncated = read_bytes(archive);
    truncated.resize(truncated.size() - 20);
    write_bytes(dir / "cut.kvx", truncated);
    truncated.resize(4);
    write_bytes(dir / "tiny.kvx", truncated);
    write_bytes(dir / "short.ary", Bytes(700, 1));
    Bytes bright(768, 1);
    bright[5] = 64;
    write_bytes(dir / "bright.ary", bright);
    fs::create_directories(dir / "alone");
    fs::copy_file(archive, dir / "alone" / "A.KVX");
    write_bytes(dir / "bad.gpl", { 'G', 'I', 'M', 'P', ' ', 'P', 'a', 'l', 'e', 't', 't', 'e', '\n', '1', ' ', '2', '\n' });

    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string what;
    };
    std::vector<Case> const cases {
        { { "list", path("missing.kvx") }, path("missing.kvx"), "cannot open" },
        { { "list", path("tiny.kvx") }, path("tiny.kvx"), "truncated archive: directory entry 1" },
        { { "extract", path("tiny.kvx"), "1", path("o.png") }, path("tiny.kvx"), "truncated archive: directory entry 1" },
        { { "extract", path("cut.kvx"), "3", path("o.png") }, path("cut.kvx"), "image 3: truncated archive" },
        { { "extract", archive.string(), "0", path("o.png") }, archive.string(), "no image 0" },
        { { "extract", archive.string(), "4", path("o.png") }, archive.string(), "no image 4 (the archive holds 3 images, numbered from 1)" },
        { { "extract", path("alone/A.KVX"), "1", path("o.png") }, path("alone/shade.ary"), "cannot open: No such file or directory; give --palette" },
        { { "pack", path("alone/P.KVX"), path("text.png") }, path("alone/shade.ary"), "give --palette" },
        { { "pack", path("P.KVX"), path("text.png") }, path("text.png"), "not a PNG file" },
        { { "pack", path("P.KVX"), path("swatch.png") }, path("swatch.png"), "too large" },
        { { "pack", path("P.KVX"), path("none.png") }, path("none.png"), "cannot open" },
        { { "palette", path("short.ary"), path("x.gpl") }, path("short.ary"), "768 bytes" },
        { { "palette", path("bright.ary"), path("x.gpl") }, path("bright.ary"), "byte 5 is 64" },
        { { "palette", path("bad.gpl"), path("x.ary") }, path("bad.gpl"), "line 2" },
        { { "palette", path("shade.ary"), path("x.txt") }, path("x.txt"), "unknown palette format" },
    };
    for (auto const& c : cases) {
        auto const r = kvx(c.args);
        std::string const expected_start = "kvx: " + c.file + ": ";
        EXPECT_NE(r.status, 0) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err.rfind(expected_start, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "P.KVX"));
    EXPECT_FALSE(fs::exists(dir / "o.png"));
}

// Reads a FIFO on a thread until the writer closes it.
class FifoReader {
public:
    explicit FifoReader(fs::path path)
        : m_path(std::move(path))
    {
        EXPECT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
        m_thread = std::thread([this] { m_bytes = slurp(m_path); });
    }
    // What came through. Opening the write end once more lets the reader end even when
    // nothing else ever opened it.
    std::string finish()
    {
        int const fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        m_thread.join();
        return m_bytes;
    }

private:
    fs::path m_path;
    std::string m_bytes;
    std::thread m_thread;
};

// Outputs are written through links, and in place when they are no regular file: a link, a
// FIFO or a device is never replaced by a file.
TEST_F(KvxTest, OutputsFollowLinksAndWriteDevicesInPlace)
{
    ASSERT_EQ(kvx({ "extract", archive.string(), "1", path("expected.png") }).status, 0);
    std::string const expected = slurp(dir / "expected.png");

    write_bytes(dir / "old.png", { 'o', 'l', 'd' });
    fs::create_symlink("old.png", dir / "to-old.png");
    fs::create_symlink("to-old.png", dir / "chain.png");
    auto const r = kvx({ "extract", archive.string(), "1", path("chain.png") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "chain.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "to-old.png"));
    EXPECT_EQ(slurp(dir / "old.png"), expected);

    // A link to nothing is refused, not followed.
    fs::create_directories(dir / "sub");
    fs::create_symlink("../new.png", dir / "sub" / "dangling.png");
    auto const dangling = kvx({ "extract", archive.string(), "1", path("sub/dangling.png") });
    EXPECT_EQ(dangling.status, 1);
    EXPECT_EQ(dangling.err, "kvx: " + path("sub/dangling.png") + ": cannot write: a symbolic link to a missing file (" + path("sub/../new.png") + ")\n");
    EXPECT_TRUE(fs::is_symlink(dir / "sub" / "dangling.png"));
    EXPECT_FALSE(fs::exists(dir / "new.png"));

    FifoReader reader(dir / "pipe.png");
    auto const piped = kvx({ "extract", archive.string(), "1", path("pipe.png") });
    EXPECT_EQ(reader.finish(), expected);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));

    for (auto const& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

// A full device: the write fails, the tool says so naming the file, and the device stays.
TEST_F(KvxTest, WriteFailuresAreReported)
{
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string message;
    };
    fs::create_symlink("/dev/full", dir / "full.gpl");
    std::vector<Case> const cases {
        { { "extract", archive.string(), "1", "/dev/full" }, {}, "kvx: /dev/full: cannot write: No space left on device\n" },
        { { "palette", path("shade.ary"), path("full.gpl") }, {}, "kvx: " + path("full.gpl") + ": cannot write: No space left on device\n" },
        { { "list", archive.string() }, "/dev/full", "kvx: cannot write standard output: No space left on device\n" },
        { { "--help" }, "/dev/full", "kvx: cannot write standard output: No space left on device\n" },
        { { "pack", "--help" }, "/dev/full", "kvx: cannot write standard output: No space left on device\n" },
    };
    for (auto const& c : cases) {
        auto const r = kvx(c.args, c.out);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_symlink(dir / "full.gpl"));
}

TEST_F(KvxTest, UnknownCommandIsNamed)
{
    auto const r = kvx({ "bogus", archive.string() });
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "kvx: unknown command 'bogus'; see kvx --help\n");
}

// A record cut short late in the archive: extract still gives the whole images before it,
// list shows every entry, says what is wrong with the damaged one and exits non-zero.
TEST_F(KvxTest, DamageLaterInTheArchiveSparesTheImagesBeforeIt)
{
    images.push_back({ "late", block(80, 60, true, 4), kestova::RecordStorage::Plain });
    images.push_back({ "last", block(2, 2, true, 5), kestova::RecordStorage::Plain });
    Bytes bytes = *kestova::BuildArchive(images);
    // Cut inside "late": the record of "last" is then past the end as well.
    bytes.resize(bytes.size() - 200);
    write_bytes(dir / "cut.kvx", bytes);

    ASSERT_EQ(kvx({ "extract", archive.string(), "2", path("whole.png") }).status, 0);
    auto const r = kvx({ "extract", path("cut.kvx"), "2", path("two.png") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(dir / "two.png"), read_bytes(dir / "whole.png"));
    auto const late = kvx({ "extract", path("cut.kvx"), "4", path("four.png") });
    EXPECT_NE(late.status, 0);
    EXPECT_EQ(late.err.rfind("kvx: " + path("cut.kvx") + ": image 4: truncated archive", 0), 0u) << late.err;

    auto const listed = kvx({ "list", path("cut.kvx") });
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.out.find("5 images"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\"noise\""), std::string::npos) << listed.out;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2 + 5) << listed.out;
    auto const lines = [](std::string const& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    auto const rows = lines(listed.out);
    EXPECT_NE(rows[5].find("damaged"), std::string::npos) << rows[5];
    EXPECT_NE(rows[6].find("damaged"), std::string::npos) << rows[6];
    auto const problems = lines(listed.err);
    ASSERT_EQ(problems.size(), 2u) << listed.err;
    EXPECT_EQ(problems[0].rfind("kvx: " + path("cut.kvx") + ": image 4: truncated archive", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("kvx: " + path("cut.kvx") + ": image 5: truncated archive", 0), 0u) << problems[1];
}


// Filler between the directory and the first record, as other writers leave it, holds no
// image: list shows the images the library reads, and how much filler there is, and extract
// gives each of them.
TEST_F(KvxTest, FillerAfterTheDirectoryIsNoImage)
{
    ASSERT_EQ(kvx({ "extract", archive.string(), "3", path("plain.png") }).status, 0);
    for (Bytes const& filler : { Bytes { 0xAA, 0xBB, 0xCC }, Bytes(13, 0) }) {
        Bytes const bytes = kestova::testing::WithFillerAfterTheDirectory(read_bytes(archive), filler);
        write_bytes(dir / "F.KVX", bytes);
        auto const listed = kvx({ "list", path("F.KVX") });
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(listed.err, "");
        EXPECT_NE(listed.out.find(": 3 images, " + std::to_string(bytes.size()) + " bytes, " + std::to_string(filler.size())
                      + " filler bytes before the first record\n"),
            std::string::npos)
            << listed.out;
        EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2 + 3) << listed.out;
        EXPECT_EQ(listed.out.find("damaged"), std::string::npos) << listed.out;
        auto const library = library_blocks(dir / "F.KVX", 3);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(library[i], images[i].block) << "image " << i + 1;
        auto const extracted = kvx({ "extract", path("F.KVX"), "3", path("filled.png") });
        ASSERT_EQ(extracted.status, 0) << extracted.err;
        EXPECT_EQ(read_bytes(dir / "filled.png"), read_bytes(dir / "plain.png"));
        auto const past = kvx({ "extract", path("F.KVX"), "4", path("none.png") });
        EXPECT_EQ(past.status, 1);
        EXPECT_EQ(past.err, "kvx: " + path("F.KVX") + ": no image 4 (the archive holds 3 images, numbered from 1)\n");
    }
}

// A PNG written with libpng's simplified writer: indexed with the given table (RGB triples),
// or RGBA.
bool write_png(fs::path const& file, unsigned width, unsigned height, Bytes const& pixels, Bytes const& table = {})
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    if (table.empty()) {
        image.format = PNG_FORMAT_RGBA;
        return png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(table.size() / 3);
    return png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, table.data()) != 0;
}

Bytes with_header(Bytes header, Bytes const& pixels)
{
    header.insert(header.end(), pixels.begin(), pixels.end());
    return header;
}

// The test palette widened to 8 bits, as PNGs carry it.
Bytes widened_palette(std::array<std::uint8_t, 768> const& palette)
{
    Bytes out;
    for (auto v : palette)
        out.push_back(static_cast<std::uint8_t>((v * 255 + 31) / 63));
    return out;
}

// Packing maps each pixel by its colour to the archive's colour table (shade.ary beside it).
TEST_F(KvxTest, PackMapsPixelsByTheirColors)
{
    Bytes const wide = widened_palette(palette);
    auto color = [&](unsigned entry) { return Bytes(wide.begin() + 3 * entry, wide.begin() + 3 * entry + 3); };
    // Entries 5, 9, 40 and 63 of the table, as a 4-colour editor's PNG lists them: in its own order.
    Bytes small_table;
    for (unsigned entry : { 40u, 5u, 63u, 9u })
        for (auto c : color(entry))
            small_table.push_back(c);
    Bytes const indices { 0, 1, 2, 3, 3, 2, 1, 0 };
    ASSERT_TRUE(write_png(dir / "four.png", 4, 2, indices, small_table));
    Bytes rgba;
    for (unsigned entry : { 9u, 63u, 5u, 40u, 40u, 5u, 63u, 9u })
        for (auto c : color(entry))
            rgba.push_back(c), rgba.size() % 4 == 3 ? rgba.push_back(255) : void();
    ASSERT_TRUE(write_png(dir / "rgb.png", 4, 2, rgba));

    auto const r = kvx({ "pack", path("P.KVX"), path("four.png"), path("rgb.png") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto const blocks = library_blocks(dir / "P.KVX", 2);
    Bytes const header { 32, 0, 2, 0 };
    EXPECT_EQ(blocks[0], with_header(header, { 40, 5, 63, 9, 9, 63, 5, 40 }));
    EXPECT_EQ(blocks[1], with_header(header, { 9, 63, 5, 40, 40, 5, 63, 9 }));
}

// An editor's indexed PNG with a clear entry (alpha 0 in its tRNS): that entry's pixels are
// colour 0 whatever colour it has, as an RGBA pixel of alpha 0 is.
TEST_F(KvxTest, PackMakesTheClearEntryOfAnIndexedPngColorZero)
{
    Bytes const wide = widened_palette(palette);
    // Entry 0 clear in a colour the table lacks (1, 2, 3), entry 1 opaque in entry 7's colour.
    Bytes const rgba_table { 1, 2, 3, 0, wide[21], wide[22], wide[23], 255 };
    Bytes const indices { 0, 1, 1, 0 };
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = 2;
    ASSERT_NE(png_image_write_to_file(&image, path("clear.png").c_str(), 0, indices.data(), 0, rgba_table.data()), 0);

    auto const r = kvx({ "pack", path("C.KVX"), path("clear.png") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(library_blocks(dir / "C.KVX", 1)[0], with_header({ 32, 0, 1, 0 }, { 0, 7, 7, 0 }));
}

// A colour the table lacks: refused, naming the file, the first such pixel and its colour;
// --nearest takes the nearest entry and says how many pixels moved.
TEST_F(KvxTest, PackRefusesAColorTheTableLacksUnlessNearest)
{
    // Entry 0's colour, then one that no entry has: every entry is 6-bit values widened, and
    // 1, 2, 3 is none of them.
    Bytes const wide = widened_palette(palette);
    Bytes const table { wide[0], wide[1], wide[2], 1, 2, 3 };
    ASSERT_TRUE(write_png(dir / "odd.png", 3, 1, { 0, 1, 1 }, table));
    Bytes const before = read_bytes(archive);
    auto const refused = kvx({ "pack", archive.string(), path("odd.png") });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "kvx: " + path("odd.png") + ": pixel (1, 0) has colour #010203, which the colour table " + path("shade.ary")
            + " does not hold; give --nearest to take the nearest colour\n");
    EXPECT_EQ(read_bytes(archive), before);

    auto const nearest = kvx({ "pack", path("N.KVX"), path("odd.png"), "--nearest" });
    ASSERT_EQ(nearest.status, 0) << nearest.err;
    EXPECT_EQ(nearest.err, "kvx: " + path("odd.png") + ": 2 pixels moved to the nearest colour of the table\n");
    auto const block = library_blocks(dir / "N.KVX", 1)[0];
    ASSERT_EQ(block.size(), 7u);
    EXPECT_EQ(block[5], block[6]);
    EXPECT_EQ(block[4], 0);
}

// No output may be one of the inputs, under any name: the tool refuses and writes nothing.
TEST_F(KvxTest, AnOutputThatIsAnInputIsRefused)
{
    ASSERT_EQ(kvx({ "extract", archive.string(), "1", path("same.png") }).status, 0);
    ASSERT_EQ(kvx({ "palette", path("shade.ary"), path("s.gpl") }).status, 0);
    fs::create_hard_link(archive, dir / "hard.kvx");
    fs::create_symlink("s.gpl", dir / "soft.gpl");
    struct Case {
        std::vector<std::string> args;
        std::string output;
        std::string input;
    };
    std::vector<Case> const cases {
        { { "extract", archive.string(), "1", archive.string() }, archive.string(), archive.string() },
        { { "extract", archive.string(), "1", path("hard.kvx") }, path("hard.kvx"), archive.string() },
        { { "extract", archive.string(), "1", path("shade.ary") }, path("shade.ary"), path("shade.ary") },
        { { "pack", path("same.png"), path("same.png") }, path("same.png"), path("same.png") },
        { { "pack", path("./shade.ary"), path("same.png") }, path("./shade.ary"), path("./shade.ary") },
        { { "palette", path("s.gpl"), path("soft.gpl") }, path("soft.gpl"), path("s.gpl") },
    };
    for (auto const& c : cases) {
        Bytes const before = read_bytes(c.output);
        auto const r = kvx(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.output;
        EXPECT_EQ(r.err, "kvx: " + c.output + ": is the same file as the input " + c.input + "; nothing was written\n");
        EXPECT_EQ(read_bytes(c.output), before) << c.output;
    }
    for (auto const& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

// A replaced file keeps its permission bits, and its owner where the system allows it.
TEST_F(KvxTest, ReplacedFilesKeepTheirModeAndOwner)
{
    for (auto const mode : { 0600, 0640, 0755 }) {
        write_bytes(dir / "p.png", { 'o', 'l', 'd' });
        ::chmod(path("p.png").c_str(), static_cast<mode_t>(mode));
        ASSERT_EQ(kvx({ "extract", archive.string(), "2", path("p.png") }).status, 0);
        struct stat st {};
        ASSERT_EQ(::stat(path("p.png").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(mode));
        EXPECT_NE(read_bytes(dir / "p.png"), (Bytes { 'o', 'l', 'd' }));
    }
    // As root, the owner and group stay too.
    if (::geteuid() != 0)
        return;
    write_bytes(dir / "owned.png", { 'o', 'l', 'd' });
    ASSERT_EQ(::chown(path("owned.png").c_str(), 4321, 4322), 0);
    ASSERT_EQ(kvx({ "extract", archive.string(), "2", path("owned.png") }).status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(path("owned.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// Sizes are checked before anything is read: a file past 4 GiB is refused at once, however
// little memory there is.
TEST_F(KvxTest, ArchivePastFourGiBIsRefusedBeforeItIsRead)
{
    int const fd = ::open(path("huge.kvx").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    bool const sparse = ::ftruncate(fd, off_t { 4'500'000'000 }) == 0;
    ::close(fd);
    if (!sparse)
        GTEST_SKIP() << "the temporary folder holds no file of 4.5 GB";
    for (auto const& args : { std::vector<std::string> { "list", path("huge.kvx") },
             std::vector<std::string> { "extract", path("huge.kvx"), "1", path("o.png") } }) {
        auto const r = kvx(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "kvx: " + path("huge.kvx") + ": 4500000000 bytes; an image archive is at most 4294967295\n") << args[0];
    }
}

// Usage errors are one line in words and exit 2; failures of the work exit 1.
TEST_F(KvxTest, UsageErrorsExitTwoWithOneLine)
{
    struct Case {
        std::vector<std::string> args;
        std::string message; // the start of the line
    };
    std::vector<Case> const cases {
        { { "extract", archive.string(), "abc", path("o.png") }, "kvx: N must be an image number, 1 or more" },
        { { "extract", archive.string(), "-3", path("o.png") }, "kvx: " },
        { { "extract", archive.string(), "1" }, "kvx: OUT is required" },
        // The help named is the subcommand's.
        { { "list" }, "kvx: ARCHIVE is required (see kvx list --help)" },
        { { "pack", path("P.KVX") }, "kvx: IMAGE is required (see kvx pack --help)" },
        { { "list", archive.string(), "extra" }, "kvx: The following argument was not expected: extra" },
        { { "pack", path("P.KVX"), path("x.png"), "--colour" }, "kvx: " },
        { {}, "kvx: A subcommand is required (see kvx --help)" },
        // An empty name names no file.
        { { "extract", "", "1", path("o.png") }, "kvx: ARCHIVE needs a name (see kvx extract --help)" },
        { { "extract", archive.string(), "1", path("o.png"), "--palette", "" }, "kvx: --palette needs a name" },
        { { "pack", "", path("x.png") }, "kvx: OUT needs a name" },
        { { "palette", path("shade.ary"), "" }, "kvx: OUT needs a name" },
    };
    for (auto const& c : cases) {
        auto const r = kvx(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A number past every archive is no usage error: there is simply no such image.
    auto const r = kvx({ "extract", archive.string(), "99999999999999999999999", path("o.png") });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no image"), std::string::npos) << r.err;
}

// A file name with control bytes is shown escaped: one line, nothing for the terminal to obey.
TEST_F(KvxTest, FileNamesInMessagesAreEscaped)
{
    struct Case {
        std::string name;
        std::string shown;
    };
    Case const cases[] = {
        { "bad\n\x1b[2Jname.kvx", "bad\\x0a\\x1b[2Jname.kvx" },
        // Bytes that are no UTF-8 (a Latin-1 name, a cut sequence, a C1 control) are escaped;
        // characters are kept.
        { "caf\xe9-\xc3\xa9.kvx", "caf\\xe9-\xc3\xa9.kvx" },
        { "cut\xe2\x82.kvx", "cut\\xe2\\x82.kvx" },
        { "c1\xc2\x9b.kvx", "c1\\xc2\\x9b.kvx" },
    };
    for (auto const& c : cases) {
        auto const r = kvx({ "list", path(c.name) });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "kvx: " + path(c.shown) + ": cannot open: No such file or directory\n");
    }
}

// kvx palette reads an indexed PNG's own table, and a GIMP palette of fewer than 256 colours
// with the rest black (said on stderr); a GIMP palette it writes always reads back.
TEST_F(KvxTest, PaletteReadsIndexedPngsShortPalettesAndItsOwnOutput)
{
    ASSERT_EQ(kvx({ "extract", archive.string(), "1", path("image.png") }).status, 0);
    auto const from_png = kvx({ "palette", path("image.png"), path("back.ary") });
    ASSERT_EQ(from_png.status, 0) << from_png.err;
    EXPECT_EQ(from_png.err, "");
    EXPECT_EQ(read_bytes(dir / "back.ary"), Bytes(palette.begin(), palette.end()));

    std::string const text = "GIMP Palette\nName: two\n#\n255 0 0 red\n  0 255 0\n";
    write_bytes(dir / "two.gpl", Bytes(text.begin(), text.end()));
    auto const two = kvx({ "palette", path("two.gpl"), path("two.ary") });
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.err, "kvx: " + path("two.gpl") + ": 2 colours; entries 2 to 255 are black\n");
    Bytes expected(768, 0);
    expected[0] = 63;
    expected[4] = 63;
    EXPECT_EQ(read_bytes(dir / "two.ary"), expected);

    // Two colours in an indexed PNG: the same.
    ASSERT_TRUE(write_png(dir / "pair.png", 2, 1, { 0, 1 }, { 255, 0, 0, 0, 255, 0 }));
    auto const pair = kvx({ "palette", path("pair.png"), path("pair.ary") });
    ASSERT_EQ(pair.status, 0) << pair.err;
    EXPECT_EQ(pair.err, "kvx: " + path("pair.png") + ": 2 colours; entries 2 to 255 are black\n");
    EXPECT_EQ(read_bytes(dir / "pair.ary"), expected);

    std::string const odd_name = path("line\nbreak.gpl");
    ASSERT_EQ(kvx({ "palette", path("shade.ary"), odd_name }).status, 0);
    auto const back = kvx({ "palette", odd_name, path("odd.ary") });
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(read_bytes(dir / "odd.ary"), Bytes(palette.begin(), palette.end()));
}

}

namespace {

// Runs kvx through the shell with `redirects` of its own (standard output onto a file, closed).
Result kvx_with(fs::path const& dir, std::string const& arguments, std::string const& redirects)
{
    std::string const command = "cd " + quoted(dir.string()) + " && timeout 20 " + quoted(KVX_EXE) + " " + arguments + " " + redirects + " 2>"
        + quoted((dir / "stderr").string());
    int const raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = slurp(dir / "stderr");
    fs::remove(dir / "stderr");
    return r;
}

}

// An input that is not a regular file is refused at once, with what it is: a FIFO without a
// writer never makes a command wait.
TEST_F(KvxTest, InputsThatAreNoRegularFilesAreRefusedAtOnce)
{
    for (char const* name : { "f.ary", "f.kvx", "f.png", "f.gpl" })
        ASSERT_EQ(::mkfifo(path(name).c_str(), 0600), 0);
    fs::create_directory(dir / "d.kvx");
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string kind;
    };
    std::vector<Case> const cases {
        { { "list", path("f.kvx") }, path("f.kvx"), "a FIFO" },
        { { "list", path("d.kvx") }, path("d.kvx"), "a folder" },
        { { "list", "/dev/zero" }, "/dev/zero", "a character device" },
        { { "extract", path("f.kvx"), "1", path("o.png") }, path("f.kvx"), "a FIFO" },
        { { "extract", archive.string(), "1", path("o.png"), "--palette", path("f.ary") }, path("f.ary"), "a FIFO" },
        { { "pack", path("P.KVX"), path("f.png") }, path("f.png"), "a FIFO" },
        { { "palette", path("f.ary"), path("x.gpl") }, path("f.ary"), "a FIFO" },
        { { "palette", path("f.gpl"), path("x.ary") }, path("f.gpl"), "a FIFO" },
    };
    for (auto const& c : cases) {
        auto const r = kvx(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.file;
        EXPECT_EQ(r.err, "kvx: " + c.file + ": not a regular file (" + c.kind + ")\n");
    }
    for (char const* name : { "o.png", "P.KVX", "x.gpl", "x.ary" })
        EXPECT_FALSE(fs::exists(dir / name)) << name;
}

// The listing goes to standard output: onto the archive it is refused, and a closed standard
// output is a failure with one line, never a listing written into a file kvx opened.
TEST_F(KvxTest, ListingOntoTheArchiveOrAClosedOutputFails)
{
    Bytes const before = read_bytes(archive);
    for (std::string const redirect : { "1<>A.KVX", ">>A.KVX" }) {
        auto const r = kvx_with(dir, "list A.KVX", redirect);
        EXPECT_EQ(r.status, 1) << redirect;
        EXPECT_EQ(r.err, "kvx: standard output is the same file as the input A.KVX; nothing was written\n") << redirect;
        EXPECT_EQ(read_bytes(archive), before) << redirect;
    }
    auto const closed = kvx_with(dir, "list A.KVX", ">&-");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "kvx: cannot write standard output: Bad file descriptor\n");
    EXPECT_EQ(read_bytes(archive), before);
}

// A record at offset 0 is read as the library reads it, over byte 0 and the directory; it
// does not end the directory, so the images after it are listed and extracted.
TEST_F(KvxTest, ARecordAtOffsetZeroIsReadAsTheLibraryReadsIt)
{
    // Entry 1: no label, record 0. Entry 2: label "b", record 12: a plain 2 x 1 image.
    Bytes const bytes { 8, 0, 0, 0, 0, 0, 1, 'b', 12, 0, 0, 0, 8, 0, 0, 0, 16, 0, 1, 0, 5, 6 };
    write_bytes(dir / "Z.KVX", bytes);
    auto const listed = kvx({ "list", path("Z.KVX") });
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("   1        1        0  plain          10        8  0x25089"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("   2        6       12  plain          10        8  2x1"), std::string::npos) << listed.out;
    auto const extracted = kvx({ "extract", path("Z.KVX"), "2", path("b.png") });
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    // What the library reads for entry 1: M = 8 at byte 0, V = 0, the block from byte 4.
    std::vector<std::uint16_t> image;
    std::string const name = path("Z.KVX");
    std::vector<std::uint8_t> name_bytes(name.begin(), name.end());
    name_bytes.push_back(0);
    std::uint16_t handle = 0;
    std::uint32_t size = 0;
    kestova::FileOpen(kestova::ConstByteLocation { name_bytes }, handle, size);
    ASSERT_NE(handle, 0);
    kestova::ReadImage(image, handle, 1);
    kestova::FileClose(handle);
    ASSERT_EQ(image.size(), 4u);
    EXPECT_EQ(image[1], 0x6201); // height 1 | 'b' << 8 = 25089
}

// An archive cut short by another program after kvx took its size is a Failure naming it,
// never a signal: its bytes are read, not mapped.
TEST_F(KvxTest, AnArchiveCutShortWhileReadIsAFailure)
{
    std::vector<kestova::ArchiveImage> large;
    for (unsigned i = 0; i < 4; ++i)
        large.push_back({ "n" + std::to_string(i), block(320, 200, true, i), kestova::RecordStorage::Plain });
    write_bytes(dir / "L.KVX", *kestova::BuildArchive(large));
    auto const file = kestova::kvx::ArchiveFile::Open(path("L.KVX"), kestova::kMaxArchiveBytes, "an image archive");
    ASSERT_TRUE(file) << file.error();
    auto directory = kestova::ReadDirectory(*file, path("L.KVX"));
    ASSERT_TRUE(directory) << directory.error();
    ASSERT_EQ(directory->entries.size(), 4u);
    fs::resize_file(dir / "L.KVX", 70000);
    auto const failure = kestova::ReadRecord(*file, path("L.KVX"), 3, directory->entries[3]);
    if (failure)
        ADD_FAILURE() << "no failure";
    else
        EXPECT_EQ(failure.error().rfind(path("L.KVX") + ": cut short while it was read", 0), 0u) << failure.error();
}

// Extracting into a folder writes the PNG in it, named by the image's label when that is a
// plain file name, else by its number; what it writes is what naming the file writes, and
// packing it gives the label back.
TEST_F(KvxTest, ExtractIntoAFolderNamesThePngByItsLabel)
{
    images = {
        { "SUNSET", block(4, 2, true, 1), kestova::RecordStorage::Smaller },
        { "odd\x1b[31m\"q", block(3, 3, true, 2), kestova::RecordStorage::Coded },
        { ".hidden", block(2, 2, true, 3), kestova::RecordStorage::Plain },
        { "a/b", block(2, 1, true, 4), kestova::RecordStorage::Plain },
        { "", block(1, 1, true, 5), kestova::RecordStorage::Plain },
        { "-n", block(1, 2, true, 6), kestova::RecordStorage::Plain },
    };
    write_bytes(archive, *kestova::BuildArchive(images));
    fs::create_directory(dir / "out");
    struct Case {
        std::string number;
        std::string folder;
        std::string written;
    };
    std::vector<Case> const cases {
        { "1", path("out"), "out/SUNSET.png" },
        { "1", path("out") + "/", "out/SUNSET.png" }, // again: replaced, as any output
        { "2", path("out"), "out/2.png" },
        { "3", path("out"), "out/3.png" },
        { "4", path("out"), "out/4.png" },
        { "5", path("out"), "out/5.png" },
        { "6", path("out"), "out/6.png" },
    };
    for (auto const& c : cases) {
        auto const r = kvx({ "extract", archive.string(), c.number, c.folder });
        ASSERT_EQ(r.status, 0) << c.number << ": " << r.err;
        ASSERT_EQ(kvx({ "extract", archive.string(), c.number, path("named.png") }).status, 0);
        EXPECT_EQ(read_bytes(dir / c.written), read_bytes(dir / "named.png")) << c.written;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 6);

    ASSERT_EQ(kvx({ "pack", path("B.KVX"), path("out/SUNSET.png") }).status, 0);
    EXPECT_NE(kvx({ "list", path("B.KVX") }).out.find("\"SUNSET\""), std::string::npos);
}

// A folder that does not exist, or a PNG in the folder that is an input, is refused with one
// line and nothing written.
TEST_F(KvxTest, ExtractIntoAFolderRefusesWhatItCannotDo)
{
    fs::create_directory(dir / "out");
    ASSERT_EQ(kvx({ "palette", path("shade.ary"), path("out/flat.png") }).status, 0);
    Bytes const swatch = read_bytes(dir / "out/flat.png");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Case> const cases {
        { { "extract", archive.string(), "1", path("none") + "/" },
            path("none") + "/: no such folder; give an existing folder, or a file name for the PNG" },
        { { "extract", archive.string(), "1", path("out"), "--palette", path("out/flat.png") },
            path("out/flat.png") + ": is the same file as the input " + path("out/flat.png") + "; nothing was written" },
    };
    for (auto const& c : cases) {
        auto const r = kvx(c.args);
        EXPECT_EQ(r.status, 1) << c.args[3];
        EXPECT_EQ(r.err, "kvx: " + c.message + "\n");
    }
    EXPECT_FALSE(fs::exists(dir / "none"));
    EXPECT_EQ(read_bytes(dir / "out/flat.png"), swatch);
}

// A file that is no archive (a palette file, a PNG) is said to be none in one line, with no
// listing; an archive of no images, or one whose first record sits at offset 0, is listed.
TEST_F(KvxTest, AFileThatIsNoArchiveIsSaidToBeNone)
{
    Bytes noise(16 * 16 * 4);
    std::mt19937 rng(7);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(rng());
    ASSERT_TRUE(write_png(dir / "p.png", 16, 16, noise));
    write_bytes(dir / "none.kvx", { 0 });
    struct Case {
        std::string file;
        int status;
        std::string out;
        std::string err;
    };
    std::vector<Case> const cases {
        { path("shade.ary"), 1, "", "not an image archive: its directory does not fit: entry " },
        { path("p.png"), 1, "", "not an image archive: its directory does not fit: entry " },
        { path("none.kvx"), 0, "0 images, 1 bytes", "" },
    };
    for (auto const& c : cases) {
        auto const r = kvx({ "list", c.file });
        EXPECT_EQ(r.status, c.status) << c.file << ": " << r.err;
        if (c.out.empty())
            EXPECT_EQ(r.out, "") << c.file;
        else
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.file;
            continue;
        }
        EXPECT_EQ(r.err.rfind("kvx: " + c.file + ": " + c.err, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Extracting from it says the same, even of an entry before the directory's end.
        auto const extracted = kvx({ "extract", c.file, "1", path("o.png") });
        EXPECT_EQ(extracted.status, 1);
        EXPECT_EQ(extracted.err, r.err);
    }
    EXPECT_FALSE(fs::exists(dir / "o.png"));
}

// A PNG that is not indexed is read as a swatch; a picture that is none is refused, saying
// what it is and what a swatch must be.
TEST_F(KvxTest, PaletteSaysWhyAPictureIsNoPalette)
{
    ASSERT_TRUE(write_png(dir / "rgb.png", 320, 200, Bytes(320 * 200 * 4, 90)));
    auto const r = kvx({ "palette", path("rgb.png"), path("p.ary") });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kvx: " + path("rgb.png") + ": not an indexed PNG, so no colour table of its own, and no swatch either: "
        "a swatch is 16 x 16 squares of one colour each, its sides multiples of 16, and this picture is 320x200\n");
    EXPECT_FALSE(fs::exists(dir / "p.ary"));
}
