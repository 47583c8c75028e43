/*
 * Turns image blocks into viewable PPM files. Pictures stay arrays of palette indices while blocks
 * are drawn, shifted and recoloured, and only writePpm looks the colours up, so one picture can be
 * written through different palettes. WritePreviews reads the images by position: the first and
 * sixth must hold at least 320 x 200 pixels, because fullScreen copies that many without
 * consulting the header.
 */
#include "assets/preview.h"

#include <fstream>

#include "kestova/platform/vga6_widening.h"

namespace kestova::assets {

namespace {

constexpr int kW = 320, kH = 200;
using Picture = std::vector<std::uint8_t>; // 320 x 200 colour indices
using Palette = std::array<std::uint8_t, 768>;

// The header stores width times 8, low byte first: 320 is kept as 2560, bytes 0 and 10, and the
// shift by 3 brings 320 back.
int widthOf(std::vector<std::uint8_t> const& block) { return (block[0] | block[1] << 8) >> 3; }
int heightOf(std::vector<std::uint8_t> const& block) { return block[2] | block[3] << 8; }

bool writePpm(std::string const& path, int width, int height, std::vector<std::uint8_t> const& pixels, Palette const& palette)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (std::uint8_t const p : pixels)
        for (int c = 0; c < 3; ++c) {
            // Palette components run 0..63 while the header above promises 255, hence the
            // widening. Index 95 reads bytes 285 to 287.
            out.put(static_cast<char>(platform::WidenVga6(palette[static_cast<std::size_t>(p) * 3 + static_cast<std::size_t>(c)])));
        }
    return static_cast<bool>(out);
}

Picture fullScreen(std::vector<std::uint8_t> const& block) { return Picture(block.begin() + 4, block.begin() + 4 + kW * kH); }

// Colour 0 of the block is transparent; the block is cut at the picture's edges.
void put(Picture& frame, std::vector<std::uint8_t> const& block, int x, int y)
{
    int const w = widthOf(block), h = heightOf(block);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            int const fx = x + c, fy = y + r;
            std::uint8_t const p = block[4 + static_cast<std::size_t>(r * w + c)];
            // Testing every pixel lets x and y be negative or run past the far edges.
            if (fx >= 0 && fx < kW && fy >= 0 && fy < kH && p != 0)
                frame[static_cast<std::size_t>(fy * kW + fx)] = p;
        }
}

void shift(Picture& picture, int low, int high, int amount)
{
    for (auto& p : picture)
        if (p >= low && p <= high)
            p = static_cast<std::uint8_t>((p + amount) & 0xFF);
}

void replace(Picture& picture, int from, int to)
{
    for (auto& p : picture)
        if (p == from)
            p = static_cast<std::uint8_t>(to);
}

}

bool WritePreviews(std::string const& directory, std::vector<std::vector<std::uint8_t>> const& images, Palette const& palette)
{
    bool ok = true;
    auto write = [&](std::string const& name, Picture const& picture, Palette const& colors) {
        // The write stands before `&& ok`, so an earlier failure doesn't skip the remaining files.
        ok = writePpm(directory + "/" + name + ".ppm", kW, kH, picture, colors) && ok;
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto const& b = images[i];
        ok = writePpm(directory + "/image" + std::to_string(i + 1) + ".ppm", widthOf(b), heightOf(b),
                 std::vector<std::uint8_t>(b.begin() + 4, b.end()), palette)
            && ok;
    }

    Picture stripes(kW * kH);
    for (int x = 0; x < kW; ++x) {
        int const k = x % 32;
        // A triangle wave over 32 columns: k = 1..16 climbs 32 to 47, k = 17..31 falls 47 to 33,
        // and k = 0 gives 32 again.
        int const color = k == 0 ? 32 : (k <= 16 ? 31 + k : 64 - k);
        for (int y = 0; y < kH; ++y)
            stripes[static_cast<std::size_t>(y * kW + x)] = static_cast<std::uint8_t>(color);
    }
    write("stripes", stripes, palette);

    // The tour's seven shift-and-replace pairs; the seventh brings Image1 back.
    struct Pair {
        int low, high, amount, from, to;
    };
    // Each pair starts from the band and sun entry the one before left. The amounts sum to 0, so
    // the sky ends at 32-47.
    constexpr Pair pairs[] = {
        { 32, 47, 64, 95, 38 }, { 96, 111, 96, 38, 75 }, { 192, 207, -160, 75, 95 }, { 32, 47, 208, 95, 23 },
        { 240, 255, -16, 23, 120 }, { 224, 239, -160, 120, 200 }, { 64, 79, -32, 200, 95 },
    };
    Picture work = fullScreen(images[0]);
    for (int i = 0; i < 7; ++i) {
        // Shift must precede replace: in the first pair the sun becomes 38, which lies inside
        // 32-47 and would otherwise move on to 102.
        shift(work, pairs[i].low, pairs[i].high, pairs[i].amount);
        replace(work, pairs[i].from, pairs[i].to);
        write("recolour" + std::to_string(i + 1), work, palette);
    }

    Picture const backdrop = fullScreen(images[5]);
    struct Frame {
        std::size_t image;
        int x;
    };
    constexpr Frame flight[] = { { 4, 250 }, { 2, 245 }, { 3, 235 }, { 2, 230 } };
    for (int i = 0; i < 4; ++i) {
        // A fresh backdrop each time, so the previous dragon leaves no trace.
        Picture frame = backdrop;
        put(frame, images[flight[i].image], flight[i].x, 40);
        write("flight" + std::to_string(i + 1), frame, palette);
    }
    Picture landing = backdrop;
    put(landing, images[1], 115, 40);
    write("landing", landing, palette);

    // The finale's row of five, the quarter views, and its last colour table.
    Picture row(kW * kH, 0);
    // Starts at -20, 40, 100, 160 and 220; the first dragon loses its left 20 columns.
    for (int x = -20; x <= 220; x += 60)
        put(row, images[4], x, 40);
    write("finale-row", row, palette);
    Picture quarters(kW * kH, 0);
    // Image1's lower right part lands at the top left, and the next call puts its upper left part
    // at the bottom right.
    put(quarters, images[0], -159, -99);
    put(quarters, images[0], 160, 100);
    write("finale-quarters", quarters, palette);
    Picture last = fullScreen(images[0]);
    shift(last, 32, 47, 64);
    replace(last, 95, 38);
    shift(last, 96, 111, 96);
    replace(last, 38, 75);
    Palette ending = palette;
    // Colour 0 takes the colour of entry 75, where the sun now is; the copy leaves the caller's
    // palette alone.
    for (int c = 0; c < 3; ++c)
        ending[static_cast<std::size_t>(c)] = palette[75 * 3 + static_cast<std::size_t>(c)];
    write("finale-end", last, ending);
    return ok;
}

}
