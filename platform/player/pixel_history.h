// What a run did to each pixel of the picture: the frame that last changed it and who was
// drawing then (a phase or a transition of the run's markers), kept as the run plays by
// comparing each frame with the one before. Also the frame before the last one shown, so a
// viewer can see what that frame changed.
//
// A frame's picture is drawn between the frame before it and itself; when a marker comes in
// that time (a transition's start or end), the pixels drawn up to the marker belong to the one
// drawing before it. The picture is compared at each frame and at each marker, so a pixel that a
// transition draws last, shown by the script's pause after it, is the transition's.
//
// Costs one pass over the 64000 bytes a frame (and one a marker); memory about a megabyte.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kestova/platform/display.h"

namespace kestova::platform {

class PixelHistory {
public:
    // Nobody drawing (before the first marker).
    static constexpr std::uint32_t kNoWriter = UINT32_MAX;

    struct Change {
        std::uint64_t frame;
        std::uint32_t writer; // what mark() was given, or kNoWriter
    };

    PixelHistory();

    // Back to the start of a run: a black picture, all colours 0, nothing changed yet.
    void reset();

    // From here on `writer` draws; what is on `screen` so far, not yet shown by a frame, is the
    // previous writer's.
    void mark(ScreenBuffer const& screen, std::uint32_t writer);

    // Frame `frame` shows `screen` through `colors`. With `on_view`, the frame before it is kept
    // (before_screen(), before_colors()) for a viewer to compare.
    void frame(ScreenBuffer const& screen, ColorTable const& colors, std::uint64_t frame, bool on_view);

    // The last change of pixel (x, y) up to the last frame given; none if it still holds the
    // black of the start. Callers keep (x, y) on the picture.
    std::optional<Change> last_change(int x, int y) const;

    // The frame before the last one given with `on_view` (all 0 before frame 0), and that
    // frame's number; none before any.
    ScreenBuffer const& before_screen() const { return m_before_screen; }
    ColorTable const& before_colors() const { return m_before_colors; }
    std::optional<std::uint64_t> on_view_frame() const { return m_on_view_frame; }

private:
    // Pixels of `screen` unlike `kept` take the writer `writer` in `writers`, and `kept` takes them.
    static void take_changes(ScreenBuffer const& screen, ScreenBuffer& kept, std::vector<std::uint32_t>& writers, std::uint32_t writer);

    ScreenBuffer m_shown {};         // the last frame's picture
    ScreenBuffer m_drawn {};         // the picture at the last marker, when one came since
    bool m_marked_since_frame = false;
    std::uint32_t m_writer = kNoWriter;
    // Per pixel: the writer of its last change since the last frame, and its last frame change.
    std::vector<std::uint32_t> m_drawn_by;
    std::vector<std::uint32_t> m_changed_by;
    std::vector<std::uint64_t> m_changed_at; // frame + 1; 0 for never

    ColorTable m_colors {};
    ScreenBuffer m_before_screen {};
    ColorTable m_before_colors {};
    std::optional<std::uint64_t> m_on_view_frame;
};

}
