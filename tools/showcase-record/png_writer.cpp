#include "tools/showcase-record/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace kestova::recorder {

namespace {

constexpr png_uint_32 kPixelsPerUnitX = 6;
constexpr png_uint_32 kPixelsPerUnitY = 5;

void OnError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) { }

void WriteToOutput(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<tools::OutputFile*>(png_get_io_ptr(png));
    if (!out->write(data, size))
        png_error(png, out->error().c_str());
}

void FlushNothing(png_structp) { } // the OutputFile writes all out at commit

// The libpng part, kept free of objects with destructors because an error longjmps out of it.
// Without a palette, the rows are 8-bit red, green and blue.
bool Encode(tools::OutputFile& out, png_color const* palette, int width, int height, bool native, png_bytep const* rows,
    std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (error.empty())
            error = "out of memory";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToOutput, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette)
        png_set_PLTE(png, info, palette, 256);
    if (native)
        png_set_pHYs(png, info, kPixelsPerUnitX, kPixelsPerUnitY, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

bool WritePng(tools::OutputFile& out, Picture const& picture, OutputShape const& shape, std::string& error)
{
    png_color palette[256];
    auto const rgb8 = WidenColorTable(picture.colors_vga6);
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = { rgb8[3 * i], rgb8[3 * i + 1], rgb8[3 * i + 2] };
    std::vector<std::uint8_t> scaled;
    std::vector<png_bytep> rows(std::size_t(shape.height()));
    if (shape.native()) {
        for (int y = 0; y < kHeight; ++y)
            rows[std::size_t(y)] = const_cast<png_bytep>(&picture.screen[RowOffset(y)]);
    } else {
        scaled.resize(shape.pixels());
        shape.scale(picture.screen, scaled);
        for (int y = 0; y < shape.height(); ++y)
            rows[std::size_t(y)] = &scaled[std::size_t(y) * std::size_t(shape.width())];
    }
    error.clear();
    return Encode(out, palette, shape.width(), shape.height(), shape.native(), rows.data(), error);
}

bool WriteSideBySidePng(tools::OutputFile& out, Picture const& left, Picture const& right, std::string& error)
{
    int const width = 2 * kWidth + kSideBySideGap;
    std::vector<std::uint8_t> rgb(std::size_t(width) * kHeight * 3, 0x80); // the gap is grey
    Picture const* const sides[] = { &left, &right };
    VisibleColors visible;
    for (int side = 0; side < 2; ++side) {
        ComputeVisibleColors(*sides[side], visible);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t const color = visible[PixelOffset(x, y)];
                auto* pixel = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(side * (kWidth + kSideBySideGap) + x)) * 3];
                pixel[0] = static_cast<std::uint8_t>(color >> 16);
                pixel[1] = static_cast<std::uint8_t>(color >> 8);
                pixel[2] = static_cast<std::uint8_t>(color);
            }
    }
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows[std::size_t(y)] = &rgb[std::size_t(y) * std::size_t(width) * 3];
    error.clear();
    return Encode(out, nullptr, width, kHeight, true, rows.data(), error);
}

}
