/*
 * Shows the study views in a window in two ways: write_picture() fills the 320 x 200 picture
 * buffer, while update() paints the grid and inspector into a separate texture that draw() copies
 * over the window. Both paths keep a record of what they last showed, m_picture_shown and m_drawn,
 * to tell when new drawing is due. The overlay needs set_renderer() first, and update() has to run
 * before draw(), which shows whatever the texture holds.
 */
#include "kestova/platform/window/window_study.h"

#include <algorithm>

#include "kestova/player/panels/bar_layout.h"
#include "kestova/player/study/study_overlay.h"

namespace kestova::platform {

// With `lost` the texture is forgotten without being destroyed; otherwise it is destroyed here, so
// the renderer must still be alive. Emptying m_drawn makes the next update() with an overlay paint
// it afresh.
void WindowStudy::drop_renderer(bool lost)
{
    if (m_texture && !lost)
        SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_drawn.clear();
    m_overlay_on = false;
}

WindowStudy::Shown WindowStudy::wanted() const
{
    auto const view = m_run.view();
    // Off gives the default Shown, so two off states compare equal whatever the frame or colours
    // did in between.
    if (!StudyPictureOn(view))
        return {};
    return { true, view.frame, view.changes, view.highlight, m_run.colors_version() };
}

bool WindowStudy::write_picture(ArgbTable const& table, std::uint32_t* pixels, std::size_t pitch_bytes)
{
    m_picture_shown = wanted();
    if (!m_picture_shown.on)
        return false;
    // Held in a local because DrawStudyPicture takes a bare pointer into it; null stands for no
    // changes to show.
    std::optional<FrameChanges> changes;
    if (m_picture_shown.changes)
        changes = m_run.changes_on_view();
    DrawStudyPicture(m_run.screen(), table, changes ? changes->pixels.data() : nullptr, m_picture_shown.highlight, pixels, pitch_bytes);
    return true;
}

bool WindowStudy::picture_stale() const { return wanted() != m_picture_shown; }

StudyLayout WindowStudy::layout(int output_width, int output_height, int lines, int columns) const
{
    return LayOutStudy(output_width, output_height, m_run.view().color_grid, lines, columns, m_pointer);
}

bool WindowStudy::click(int x, int y)
{
    if (!m_renderer)
        return false;
    auto const view = m_run.view();
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(m_renderer, &output_width, &output_height);
    // The grid is tried before the picture, so a click on an entry does not also put the light
    // out.
    if (view.color_grid) {
        if (auto const entry = GridEntryAt(layout(output_width, output_height, 0, 0), x, y)) {
            m_run.command({ PlayerAction::HighlightIndex, static_cast<std::uint64_t>(*entry) });
            return true;
        }
    }
    if (view.highlight >= 0 && Contains(PictureRect(output_width, output_height), x, y)) {
        // 256 is one past the last colour index, 255: it puts the light out.
        m_run.command({ PlayerAction::HighlightIndex, 256 });
        return true;
    }
    return false;
}

bool WindowStudy::update()
{
    if (!m_renderer)
        return false;
    auto const view = m_run.view();
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(m_renderer, &output_width, &output_height);
    auto const picture = PictureRect(output_width, output_height);

    StudyOverlay overlay;
    overlay.grid = view.color_grid;
    overlay.highlight = view.highlight;
    if (view.inspector && m_run.mode_13h_set()) {
        std::optional<PixelInspection> pixel;
        if (m_pointer && Contains(picture, m_pointer->x, m_pointer->y)) {
            auto const at = OutputToPicture(picture, m_pointer->x + 0.5, m_pointer->y + 0.5);
            pixel = m_run.inspect(at.x, at.y);
        }
        if (pixel) {
            overlay.inspector = DescribePixel(*pixel);
            overlay.inspected = pixel->index;
            overlay.inspected_argb = 0xFF000000u | std::uint32_t { pixel->rgb8[0] } << 16 | std::uint32_t { pixel->rgb8[1] } << 8 | pixel->rgb8[2];
            // Both edges are rounded down by the same formula, so neighbouring pixels meet without
            // gaps though their widths differ: in a picture 1000 wide, pixel 6 spans 18 to 21 and
            // pixel 7 spans 21 to 25.
            int const x0 = picture.x + pixel->x * picture.width / kWidth, x1 = picture.x + (pixel->x + 1) * picture.width / kWidth;
            int const y0 = picture.y + pixel->y * picture.height / kHeight, y1 = picture.y + (pixel->y + 1) * picture.height / kHeight;
            overlay.inspected_pixel = { x0, y0, x1 - x0, y1 - y0 };
        } else {
            overlay.inspector = InspectorText { { "inspector: point at a pixel" }, {}, 99 };
        }
    }
    if (view.color_grid) {
        overlay.colors = m_run.colors_vga6();
        if (auto const* history = m_run.pixel_history(); history && history->on_view_frame())
            overlay.changed_colors = ChangedColors(history->before_colors(), overlay.colors);
    }
    bool const on = overlay.grid || overlay.inspector;
    // True once, when an overlay has just gone and the window must be drawn without it.
    if (!on) {
        bool const was = m_overlay_on;
        m_overlay_on = false;
        m_drawn.clear();
        return was;
    }
    int const lines = overlay.inspector ? static_cast<int>(overlay.inspector->lines.size()) : 0;
    int const columns = overlay.inspector ? InspectorColumns(*overlay.inspector) : 0;
    auto const study = layout(output_width, output_height, lines, columns);

    // A text key of what the overlay depends on, compared with the last one to skip painting.
    // Something new that DrawStudyOverlay shows has to be added here too, or its changes stay
    // unseen until another part of the key moves.
    std::string drawn = std::to_string(output_width) + 'x' + std::to_string(output_height) + ' ' + std::to_string(overlay.grid) + ' '
        + std::to_string(overlay.highlight) + ' ' + std::to_string(overlay.inspected) + ' ' + overlay.changed_colors.to_string() + ' '
        + std::to_string(study.inspector.x) + ',' + std::to_string(study.inspector.y) + ' ' + std::to_string(overlay.inspected_pixel.x) + ','
        + std::to_string(overlay.inspected_pixel.y);
    if (overlay.inspector)
        for (auto const& line : overlay.inspector->lines)
            (drawn += '\n') += line;
    if (overlay.grid)
        drawn.append(reinterpret_cast<char const*>(overlay.colors.data()), overlay.colors.size());
    // m_overlay_on counts as well: after a failed texture m_drawn still holds an older key.
    if (drawn == m_drawn && m_overlay_on)
        return false;
    if (!m_texture || m_texture_width != output_width || m_texture_height != output_height) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = output_width > 0 && output_height > 0
            ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, output_width, output_height)
            : nullptr;
        m_texture_width = output_width;
        m_texture_height = output_height;
        if (!m_texture) {
            m_overlay_on = false;
            return false;
        }
        // Blend mode belongs to the texture, so each new one needs it set.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    }
    OutputRect const area { 0, 0, output_width, output_height };
    m_pixels.resize(static_cast<std::size_t>(output_width) * static_cast<std::size_t>(output_height));
    DrawStudyOverlay(overlay, study, area, m_pixels);
    SDL_UpdateTexture(m_texture, nullptr, m_pixels.data(), output_width * 4);
    m_drawn = std::move(drawn);
    m_overlay_on = true;
    return true;
}

void WindowStudy::draw() const
{
    if (!m_renderer || !m_texture || !m_overlay_on)
        return;
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
}

}
