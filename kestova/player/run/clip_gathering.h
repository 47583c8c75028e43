// A clip being saved: its span's frames handed to its writer by playing the span again, nothing
// presented, once for each of the writer's passes, and the frame the run comes back to after.
// Only the frame at hand is kept.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kestova/platform/display.h"
#include "kestova/player/run/played_span.h"
#include "kestova/player/run/run_seek.h"
#include "kestova/player/saves/saved_frames.h"

namespace kestova::player {

class ClipGathering {
public:
    ClipGathering(PlayedSpan span, SeekTarget back, std::unique_ptr<ClipWriter> writer);

    PlayedSpan const& span() const { return m_span; }
    // Where the run goes once the clip is done.
    SeekTarget const& back() const { return m_back; }

    // After a frame: more of this pass, the span again for the next pass, or the clip done
    // (saved or failed; finish() tells which).
    enum class Next { Frames, Pass, Done };
    // The frame `frame` is due (`End`: the end of the run) with `screen` and `colors`, the
    // span ending before `end` (none: not known yet).
    Next frame(FrameReason reason, std::uint32_t duration_us, std::uint64_t frame, std::optional<std::uint64_t> end, ScreenBuffer const& screen,
        ColorTable const& colors);
    // What the viewer is told.
    std::string finish() { return m_writer->finish(); }

private:
    PlayedSpan m_span;
    SeekTarget m_back;
    std::unique_ptr<ClipWriter> m_writer;
    int m_pass = 0;
    std::unique_ptr<SavedFrame> m_frame = std::make_unique<SavedFrame>(); // filled anew for each frame
};

}
