/*
 * Keeps one streaming texture filled with the CRT look, and draws into it again only when the size
 * or the picture number changes. After a nullptr the window shows its plain texture instead.
 */
#include "kestova/platform/window/crt_texture.h"

#include <SDL.h>

namespace kestova::platform {

SDL_Texture* CrtTexture::draw(SDL_Renderer* renderer, int width, int height, ScreenBuffer const& screen, ArgbTable const& table, std::uint64_t picture)
{
    if (width < 1 || height < 1)
        return nullptr;
    // A texture that was released, forgotten or never made is tried again here, even at an
    // unchanged size.
    if (!m_look || m_look->width() != width || m_look->height() != height || !m_texture) {
        release();
        m_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!m_texture)
            return nullptr;
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
        m_look.emplace(width, height, CrtChannels::Argb);
    } else if (m_picture == picture) {
        return m_texture;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0)
        return nullptr;
    m_look->draw(screen, table, static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch));
    SDL_UnlockTexture(m_texture);
    m_picture = picture;
    return m_texture;
}

void CrtTexture::release()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    // Otherwise a new texture could pass for one that already holds this picture.
    m_picture.reset();
}

}
