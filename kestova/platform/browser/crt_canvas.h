// The page's picture with the CRT look (platform/presenting/crt_look.h): drawn by the look's kernel at the
// size the canvas takes on the page, in device pixels, with the canvas's own size set to match;
// the plain picture (CanvasPicture) puts it back to 320 x 200.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kestova/platform/presenting/crt_look.h"

namespace kestova::platform {

class CrtCanvas {
public:
    void put(Display const& display);
    // Whether the canvas now takes another size on the page than the look was last drawn at.
    bool resized() const;

private:
    std::optional<CrtLook> m_look;
    std::vector<std::uint32_t> m_pixels;
    ArgbTable m_rgba {};
    std::uint64_t m_rgba_version { 0 };
    bool m_rgba_valid { false };
};

}
