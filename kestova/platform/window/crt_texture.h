// The window's picture with the CRT look (platform/presenting/crt_look.h): a streaming texture at the size
// the picture takes in the window, drawn by the look's kernel and copied to the window one to
// one, where the plain picture is a 320 x 200 texture that the renderer scales.
#pragma once

#include <cstdint>
#include <optional>

#include "kestova/platform/presenting/crt_look.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace kestova::platform {

class CrtTexture {
public:
    CrtTexture() = default;
    CrtTexture(CrtTexture const&) = delete;
    CrtTexture& operator=(CrtTexture const&) = delete;
    ~CrtTexture() { release(); }

    // The look of `screen` at width x height, in a texture of `renderer` of that size (made
    // anew when the size changes); nullptr when it cannot be made. `picture` numbers the
    // pictures drawn: the same one at the same size is not drawn again (a redraw for the bar).
    SDL_Texture* draw(SDL_Renderer* renderer, int width, int height, ScreenBuffer const& screen, ArgbTable const& table, std::uint64_t picture);
    // Destroys the texture, before its renderer goes.
    void release();
    // Forgets the texture without touching it (its renderer is gone already).
    void forget()
    {
        m_texture = nullptr;
        m_picture.reset();
    }

private:
    SDL_Texture* m_texture = nullptr;
    std::optional<CrtLook> m_look;
    std::optional<std::uint64_t> m_picture; // the one in the texture
};

}
