/*
 * Builds file names from a marker and a frame number.
 */
#include "kestova/player/saves/saved_frames.h"

#include <cstdio>

namespace kestova::player {

namespace {

std::string SixDigits(std::uint64_t number)
{
    char text[32];
    // Six is a minimum width: 2311 gives 002311, while 1234567 keeps its seven digits.
    std::snprintf(text, sizeof text, "%06llu", static_cast<unsigned long long>(number));
    return text;
}

}

std::string SavedPictureName(SavedPicture const& picture) { return "frame-" + SixDigits(picture.frame) + ".png"; }

std::string SavedClipName(SavedClip const& clip)
{
    std::string stem;
    // Works byte by byte, so "Wipe 1" becomes "Wipe_1".
    for (char const c : clip.marker)
        stem += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return (stem.empty() ? "clip" : stem) + "-" + SixDigits(clip.first_frame) + ".gif";
}

}
