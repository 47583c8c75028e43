// The gallery page: one entry for each transition recorded, in the page's template, and the
// strip of each one's steps as a PNG of thumbnails side by side.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "programs/gallery/transition_record.h"

namespace kestova::programs {

// A thumbnail is a quarter of the picture across and down.
inline constexpr int kThumbWidth = 80;
inline constexpr int kThumbHeight = 50;

// The page: `page_template` with its line "<!-- entries -->" replaced by the entries. Each entry
// is a <section id="NAME"> whose strip is "gallery-NAME.png".
std::string GalleryPage(std::string const& page_template, std::span<TransitionRecord const> records);

// The strip of `record`'s steps: an indexed PNG, kThumbWidth x kThumbHeight a step.
std::vector<std::uint8_t> StripPng(TransitionRecord const& record);

}
