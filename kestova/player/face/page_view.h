// What the page's bar is told of the frame on view (Module.onKestovaView): the player's view as
// one JSON object, a field per line of PageViewJson, so a new field of the view is one line more.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <string>

#include <bitset>
#include <optional>

#include "kestova/player/study/pixel_inspection.h"
#include "kestova/player/run/player_controls.h"

namespace kestova::player {

// {"phase":"wipe tour 2","transition":"WipeColumnsOutward4","seconds":61.420000,"frame":2311,
//  "paused":true,"speed":1,"help":false,"crt":false,"inspector":false,"color_grid":false,"changes":false,
//  "changed_pixels":0,"changed_by_index":0,"changed_by_table":0,"changed_text":"","highlight":-1}:
// texts escaped as JSON strings, control characters dropped. "changed_text" is the bar's
// "9,729 pixels changed (colour table)" while the changed pixels are on view, else "".
std::string PageViewJson(PlayerView const& view);

// What the page's study views show besides the view: the pixel under the pointer and what the
// inspector says of it (player/study/study_views.h), and the entries of the colour table that
// the frame gave other colours.
struct PageStudy {
    std::optional<PixelInspection> pixel;
    std::optional<std::bitset<256>> changed_colors;
};

// The view's object with "inspect":{"x":..,"y":..,"index":..,"vga6":[r,g,b],"rgb8":"#RRGGBB",
// "changed_frame":N or null,"lines":[..],"transition":"NAME" or ""} (null without a pixel) and
// "changed_colors":[entries] (null while unknown) after its fields.
std::string PageViewJson(PlayerView const& view, PageStudy const& study);

}
