/*
 * Draws the study views along two separate paths: a recoloured picture that replaces the plain
 * one, and an overlay in a layer above it. Each path reads the run's current view afresh, compares
 * it with a record of what it drew last, and reports a difference so that the caller can redraw or
 * present. Nothing here presents the face; the bool results of set_picture() and update() tell the
 * caller what has been put on it. The stored pointer position feeds the inspector and the layout,
 * for drawing and for clicks alike.
 */
#include "kestova/player/face/face_study.h"

#include <algorithm>

#include "kestova/player/panels/bar_layout.h"

namespace kestova::player {

// With the study picture off this is the default value whatever the frame, so picture_stale()
// stays false as plain frames go by.
FaceStudy::Shown FaceStudy::wanted() const
{
    auto const view = m_run.view();
    if (!StudyPictureOn(view))
        return {};
    return { true, view.frame, view.changes, view.highlight, m_run.colors_version() };
}

bool FaceStudy::set_picture()
{
    // Recorded even when the study picture is off: otherwise picture_stale() would go on reporting
    // the switch back to the plain picture.
    m_picture_shown = wanted();
    if (!m_picture_shown.on)
        return false;
    // The version starts empty, so the first call builds the table even if the run's version is 0.
    if (m_argb_version != m_run.colors_version()) {
        m_argb = BuildArgbTable(m_run.colors_vga6());
        m_argb_version = m_run.colors_version();
    }
    // Kept in a local so that the pixels handed to the drawing below outlive the call; without
    // changes it gets a null pointer.
    std::optional<FrameChanges> changes;
    if (m_picture_shown.changes)
        changes = m_run.changes_on_view();
    m_picture.resize(kPictureBytes);
    DrawStudyPicture(m_run.screen(), m_argb, changes ? changes->pixels.data() : nullptr, m_picture_shown.highlight, m_picture.data(),
        kWidth * sizeof(std::uint32_t));
    m_face.set_picture_argb(m_run, m_picture);
    return true;
}

bool FaceStudy::picture_stale() const { return wanted() != m_picture_shown; }

StudyLayout FaceStudy::layout(OutputRect const& output, int lines, int columns) const
{
    return LayOutStudy(output.width, output.height, m_run.view().color_grid, lines, columns, m_pointer);
}

bool FaceStudy::click(int x, int y)
{
    auto const output = m_face.output();
    if (output.width <= 0 || output.height <= 0)
        return false;
    auto const view = m_run.view();
    // The grid is tried before the picture, so a click on an entry lights it and is not also taken
    // as a click that puts the highlight out.
    if (view.color_grid) {
        if (auto const entry = GridEntryAt(layout(output, 0, 0), x, y)) {
            m_run.command({ PlayerAction::HighlightIndex, static_cast<std::uint64_t>(*entry) });
            return true;
        }
    }
    if (view.highlight >= 0 && Contains(PictureRect(output.width, output.height), x, y)) {
        // Colour indices run from 0 to 255, so 256 names no entry and leaves none lit.
        m_run.command({ PlayerAction::HighlightIndex, 256 });
        return true;
    }
    return false;
}

StudyOverlay FaceStudy::overlay(OutputRect const& picture) const
{
    auto const view = m_run.view();
    StudyOverlay overlay;
    overlay.grid = view.color_grid;
    overlay.highlight = view.highlight;
    if (view.inspector && m_run.mode_13h_set()) {
        std::optional<PixelInspection> pixel;
        if (m_pointer && Contains(picture, m_pointer->x, m_pointer->y)) {
            // The half steps aim at the centre of the output pixel rather than its corner.
            auto const at = OutputToPicture(picture, m_pointer->x + 0.5, m_pointer->y + 0.5);
            pixel = m_run.inspect(at.x, at.y);
        }
        if (pixel) {
            overlay.inspector = DescribePixel(*pixel);
            overlay.inspected = pixel->index;
            overlay.inspected_argb = 0xFF000000u | std::uint32_t { pixel->rgb8[0] } << 16 | std::uint32_t { pixel->rgb8[1] } << 8 | pixel->rgb8[2];
            // Both edges are scaled and then subtracted, so neighbouring pixels meet without gaps.
            // With a picture 800 wide over 320 columns, pixel 0 covers 0 to 2 and pixel 1 covers 2
            // to 5: widths of 2 and 3.
            int const x0 = picture.x + pixel->x * picture.width / kWidth, x1 = picture.x + (pixel->x + 1) * picture.width / kWidth;
            int const y0 = picture.y + pixel->y * picture.height / kHeight, y1 = picture.y + (pixel->y + 1) * picture.height / kHeight;
            overlay.inspected_pixel = { x0, y0, x1 - x0, y1 - y0 };
        } else {
            overlay.inspector = InspectorText { { "inspector: point at a pixel" }, {}, 99 };
        }
    }
    if (view.color_grid) {
        overlay.colors = m_run.colors_vga6();
        // The earlier colours are compared only when the history stands on the frame on view;
        // otherwise changed_colors keeps its default.
        if (auto const* history = m_run.pixel_history(); history && history->on_view_frame())
            overlay.changed_colors = ChangedColors(history->before_colors(), overlay.colors);
    }
    return overlay;
}

std::string FaceStudy::Described(StudyOverlay const& overlay, StudyLayout const& study, OutputRect const& output)
{
    // Equal strings count as equal drawings in update(), so a new input to the overlay that is
    // left out here would not cause a redraw by itself.
    std::string drawn = std::to_string(output.width) + 'x' + std::to_string(output.height) + ' ' + std::to_string(overlay.grid) + ' '
        + std::to_string(overlay.highlight) + ' ' + std::to_string(overlay.inspected) + ' ' + overlay.changed_colors.to_string() + ' '
        + std::to_string(study.inspector.x) + ',' + std::to_string(study.inspector.y) + ' ' + std::to_string(overlay.inspected_pixel.x) + ','
        + std::to_string(overlay.inspected_pixel.y);
    if (overlay.inspector)
        for (auto const& line : overlay.inspector->lines)
            (drawn += '\n') += line;
    // The colours go in as raw bytes with an explicit length, so zero bytes do not cut the string
    // short.
    if (overlay.grid)
        drawn.append(reinterpret_cast<char const*>(overlay.colors.data()), overlay.colors.size());
    return drawn;
}

bool FaceStudy::update()
{
    auto const output = m_face.output();
    if (output.width <= 0 || output.height <= 0)
        return false;
    auto const overlay = this->overlay(PictureRect(output.width, output.height));
    if (!overlay.grid && !overlay.inspector) {
        // The layer is dropped once, and true is returned only that time, so the face is presented
        // once without the overlay and then left alone.
        bool const was = m_overlay_on;
        if (was)
            m_face.drop_layer(kLayer);
        m_overlay_on = false;
        m_drawn.clear();
        return was;
    }
    int const lines = overlay.inspector ? static_cast<int>(overlay.inspector->lines.size()) : 0;
    int const columns = overlay.inspector ? InspectorColumns(*overlay.inspector) : 0;
    auto const study = layout(output, lines, columns);
    std::string drawn = Described(overlay, study, output);
    if (drawn == m_drawn && m_overlay_on)
        return false;
    m_pixels.resize(static_cast<std::size_t>(output.width) * static_cast<std::size_t>(output.height));
    DrawStudyOverlay(overlay, study, output, m_pixels);
    m_face.set_layer(kLayer, output, m_pixels);
    m_drawn = std::move(drawn);
    m_overlay_on = true;
    return true;
}

}
