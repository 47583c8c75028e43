// What the player hands to a program's save hooks (PlayerSettings::save_picture, save_clip):
// pictures exactly as the run presented them, without anything a face draws over them.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <string>

#include "kestova/platform/display.h"

namespace kestova::player {

// The frame on view.
struct SavedPicture {
    std::uint64_t frame = 0;
    ScreenBuffer screen {};
    ColorTable colors_vga6 {};
};

// One presented frame: a wait's picture for `duration_us`, or a step frame (one refresh).
struct SavedFrame {
    FrameReason reason = FrameReason::Wait;
    std::uint32_t duration_us = 0; // Wait only
    ScreenBuffer screen {};
    ColorTable colors_vga6 {};
};

// A transition or a phase, from the frame after its marker up to the frame after its last.
struct SavedClip {
    std::string marker;             // its name, as the run announced it
    std::uint64_t first_frame = 0;
};

// Takes a clip's frames as the run plays them again, one at a time, so that a long clip costs
// no more memory than a short one. The frames come `passes()` times over, in order, each pass
// a replay of the run: a writer that must know the whole clip before it writes its first byte
// (a GIF's colour table) looks at it in one pass and writes it in the next.
class ClipWriter {
public:
    virtual ~ClipWriter() = default;
    virtual int passes() const = 0;
    // The next frame of `pass` (0 first). False once the save has failed: no more frames come.
    virtual bool frame(int pass, SavedFrame const& frame) = 0;
    // After the last pass, or a failed frame: what the viewer is told, where the clip went or
    // why it was not saved. Nothing of a failed save stays behind.
    virtual std::string finish() = 0;
};

// The names every face gives the files: frame-002311.png, WipeTour1-002222.gif (the clip's
// marker, its letters and digits only, and its first frame).
std::string SavedPictureName(SavedPicture const& picture);
std::string SavedClipName(SavedClip const& clip);

}
