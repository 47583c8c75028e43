/*
 * Writes the player's view as JSON text for a face that draws its own controls. The longer form
 * takes the shorter one's object and splices the study results onto its end. The caller compares
 * the whole text with what it told last, so an equal state has to give equal text.
 */
#include "kestova/player/face/page_view.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "kestova/platform/json_object.h"
#include "kestova/player/panels/bar_model.h"
#include "kestova/player/study/study_views.h"

namespace kestova::player {

std::string PageViewJson(PlayerView const& view)
{
    return JsonObject {}
        .field("phase", view.phase)
        .field("transition", view.transition)
        .field("seconds", view.seconds)
        .field("frame", view.frame)
        .field("paused", view.paused)
        .field("speed", view.speed, "%g")
        .field("help", view.help)
        .field("crt", view.crt)
        .field("looping", view.looping)
        .field("holding_end", view.holding_end)
        .field("notice", view.notice)
        .field("notice_serial", view.notice_serial)
        .field("inspector", view.inspector)
        .field("color_grid", view.color_grid)
        .field("changes", view.changes)
        .field("changed_pixels", view.changed_pixels)
        .field("changed_by_index", view.changed_by_index)
        .field("changed_by_table", view.changed_by_table)
        // The bar's own words for the count, which the page shows as they are.
        .field("changed_text", view.changes ? ChangedPixelsText(view) : std::string {})
        .field("highlight", view.highlight)
        .done();
}

std::string PageViewJson(PlayerView const& view, PageStudy const& study)
{
    std::string json = PageViewJson(view);
    // Takes off the closing brace so that more members can follow; the return puts it back. The
    // object already has members, so the comma there is valid.
    json.pop_back();
    // The key is sent even without a pixel, with null as its value.
    std::string inspect = "null";
    if (auto const& pixel = study.pixel) {
        auto const text = DescribePixel(*pixel);
        std::string lines = "[";
        // The text starts as the bracket alone, so a size above 1 means an item is already there
        // and a comma is due.
        for (auto const& line : text.lines)
            (lines += lines.size() > 1 ? "," : "") += JsonQuoted(line);
        lines += ']';
        // Room for the hash sign, six hex digits and the terminating zero: 255, 128, 0 gives
        // #FF8000.
        char rgb8[8];
        std::snprintf(rgb8, sizeof rgb8, "#%02X%02X%02X", pixel->rgb8[0], pixel->rgb8[1], pixel->rgb8[2]);
        inspect = JsonObject {}
                      .field("x", pixel->x)
                      .field("y", pixel->y)
                      .field("index", pixel->index)
                      .raw("vga6", "[" + std::to_string(pixel->vga6[0]) + "," + std::to_string(pixel->vga6[1]) + "," + std::to_string(pixel->vga6[2]) + "]")
                      .field("rgb8", std::string_view { rgb8 })
                      .raw("changed_frame", pixel->changed_frame ? std::to_string(*pixel->changed_frame) : "null")
                      .raw("lines", lines)
                      .field("transition", text.transition)
                      .done();
    }
    // Null and an empty list differ: null means no comparison was made, [] that one was made and
    // no entry changed. With entries 0 and 17 changed the text is [0,17].
    std::string changed = "null";
    if (study.changed_colors) {
        changed = "[";
        for (std::size_t entry = 0; entry < 256; ++entry)
            if (study.changed_colors->test(entry))
                (changed += changed.size() > 1 ? "," : "") += std::to_string(entry);
        changed += ']';
    }
    return json + ",\"inspect\":" + inspect + ",\"changed_colors\":" + changed + '}';
}

}
