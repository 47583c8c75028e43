// Test support: a PNG file read back as 8-bit RGB pixels.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recorder_process.h"

namespace kestova::recorder::testing {

// Decodes a PNG with libpng's simplified API into one packed colour per pixel, row by row from the
// top, so that tests can compare pictures however the PNG stores its colours; data that libpng
// refuses marks the test as failed and gives a picture without pixels.
struct RgbPicture {
    int width = 0, height = 0;
    bool has_aspect_chunk = false;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB
};

inline RgbPicture ReadPng(std::string const& path)
{
    RgbPicture picture;
    std::string const bytes = ReadFile(path);
    picture.has_aspect_chunk = bytes.find("pHYs") != std::string::npos;
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        ADD_FAILURE() << "cannot read " << path;
        return picture;
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: 3 bytes a
    // pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(std::uint32_t { rgb[i] } << 16 | std::uint32_t { rgb[i + 1] } << 8 | rgb[i + 2]);
    return picture;
}

}
