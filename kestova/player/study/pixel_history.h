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
// Each pixel keeps its last change as a number (two bytes, 64000 of them) naming one of the
// run's changes (frame, writer): one a frame, one for each writer of a frame drawn in pieces.
// Changes no pixel names any more are given up when the numbers run out, so the memory stays
// bounded however long the run. The picture is compared 64 pixels at a time; an unchanged line
// costs one comparison a frame, a changed one a few vector operations.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kestova/platform/display.h"

namespace kestova::player {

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

    // From here on `writer` draws; what is on `screen` so far, to be shown by frame
    // `next_frame`, is the previous writer's.
    void mark(ScreenBuffer const& screen, std::uint64_t next_frame, std::uint32_t writer);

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

    static constexpr std::size_t kLinePixels = 64;
    static constexpr std::size_t kLines = kPictureBytes / kLinePixels;
    // How many changes can be named at once (tests make it run out).
    static constexpr std::size_t kNames = UINT16_MAX;

private:
    using Name = std::uint16_t;
    static constexpr Name kNever = UINT16_MAX;

    // The name of (frame, writer): the last one given, when it is that, else a new one.
    Name name_for(std::uint64_t frame, std::uint32_t writer);
    // The name pixel `pixel` keeps.
    Name name_at(std::size_t pixel) const;
    // Numbers the changes some pixel names from 0 again, dropping the rest.
    void renumber();
    // Pixels of `screen` unlike `kept` name (frame, writer); `kept` takes them.
    void take(ScreenBuffer const& screen, ScreenBuffer& kept, std::uint64_t frame, std::uint32_t writer);

    ScreenBuffer m_shown {};         // the last frame's picture
    ScreenBuffer m_drawn {};         // the picture at the last marker, when one came since
    bool m_marked_since_frame = false;
    std::uint32_t m_writer = kNoWriter;
    // Per pixel: the name of its last change, or kNever; and as it was at the last frame, once a
    // marker came since (a pixel drawn and put back is no change). The names are kept as two
    // planes, their low bytes and their high bytes, laid out and aligned as a picture is, so that
    // a kernel sets those of the changed pixels with the byte mask its comparison gives.
    struct Names {
        Page low;
        Page high;
    };
    std::unique_ptr<Names> m_names;
    std::unique_ptr<Names> m_names_shown;
    std::vector<Change> m_changes;   // by name

    ColorTable m_colors {};
    ScreenBuffer m_before_screen {};
    ColorTable m_before_colors {};
    std::optional<std::uint64_t> m_on_view_frame;
};

}
