/*
 * Turns recorded transitions into the gallery's output: GalleryPage builds an HTML section for
 * each record and sets them into the template, and StripPng draws the matching image of
 * thumbnails. The two must agree on names and sizes: a section points to gallery-NAME.png and
 * states a width of kThumbWidth a step, which is the width StripPng draws.
 */
#include "programs/gallery/gallery_page.h"

#include <cstdio>
#include <set>

#include "kestova/images/png_codec.h"
#include "kestova/platform/vga6_widening.h"

namespace kestova::programs {

namespace {

// One decimal place: 14300 gives "14.3 ms". PausePerStep cuts the last three characters off this
// text, so it must keep ending in " ms".
std::string Milliseconds(std::uint64_t us)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", static_cast<double>(us) / 1000);
    return text;
}

// "12.0 ms", "15.0 to 65.0 ms", or a refresh's.
std::string PausePerStep(TransitionRecord const& record)
{
    // Adding 0.5 before the cast rounds to the nearest microsecond; the cast alone would round
    // down.
    if (record.stepped)
        return "one refresh (" + Milliseconds(static_cast<std::uint64_t>(platform::kStepDurationUs + 0.5)) + ")";
    // The set sorts the pauses and merges equal ones, so its size tells one pause from several,
    // and its two ends are the shortest and the longest. Pictures without a time are left out.
    std::set<std::uint64_t> pauses;
    for (auto const& us : record.on_view_us)
        if (us)
            pauses.insert(*us);
    if (pauses.empty())
        return "none";
    if (pauses.size() == 1)
        return Milliseconds(*pauses.begin());
    // The first text loses its " ms" so that the unit is said once: 15000 and 65000 give "15.0 to
    // 65.0 ms".
    return Milliseconds(*pauses.begin()).substr(0, Milliseconds(*pauses.begin()).size() - 3) + " to " + Milliseconds(*pauses.rbegin());
}

std::string Entry(TransitionRecord const& record)
{
    std::string const name(record.entry->name);
    std::string durations;
    // One number for each step, so that the list lines up with data-steps; a picture without a
    // time counts as 0. Pauses of 15000, 15000 and none give "15000,15000,0".
    for (auto const& us : record.on_view_us)
        durations += (durations.empty() ? "" : ",") + (us ? std::to_string(*us) : std::string("0"));
    char total[32];
    std::snprintf(total, sizeof total, "%.3f s", static_cast<double>(record.total_us) / 1e6);
    std::string const steps = std::to_string(record.steps.size());
    std::string html;
    html += "<section class=\"entry\" id=\"" + name + "\" data-steps=\"" + steps + "\" data-durations=\"" + durations + "\">\n";
    html += "  <h2><a href=\"#" + name + "\">" + name + "</a></h2>\n";
    html += "  <p class=\"facts\"><span class=\"family\">" + std::string(FamilyName(record.entry->family)) + "</span> \xC2\xB7 ";
    html += "<span class=\"steps\">" + steps + "</span> steps \xC2\xB7 ";
    html += "<span class=\"pause\">" + PausePerStep(record) + "</span> a step \xC2\xB7 ";
    html += "<span class=\"total\">" + std::string(total) + "</span> in all \xC2\xB7 ";
    html += "<a class=\"in-show\" href=\"index.html?at=" + name + "&amp;paused\">in the show</a></p>\n";
    html += "  <div class=\"view\" tabindex=\"0\" title=\"Space plays, \xE2\x86\x90 \xE2\x86\x92 one step, Home End first and last\"></div>\n";
    html += "  <div class=\"strip\"><img src=\"gallery-" + name + ".png\" width=\"" + std::to_string(kThumbWidth * static_cast<int>(record.steps.size()))
        + "\" height=\"" + std::to_string(kThumbHeight) + "\" alt=\"the " + steps + " steps of " + name + "\"></div>\n";
    html += "</section>\n";
    return html;
}

}

std::string GalleryPage(std::string const& page_template, std::span<TransitionRecord const> records)
{
    std::string entries;
    for (auto const& record : records)
        entries += Entry(record);
    std::string const mark = "<!-- entries -->";
    std::string page = page_template;
    // Only the first mark is replaced. A template without one comes back unchanged, so the caller
    // has to check for it beforehand.
    if (auto const at = page.find(mark); at != std::string::npos)
        page.replace(at, mark.size(), entries);
    return page;
}

std::vector<std::uint8_t> StripPng(TransitionRecord const& record)
{
    int const count = static_cast<int>(record.steps.size());
    int const width = kThumbWidth * count;
    // One row runs through all the thumbnails. With 12 steps the width is 960, and pixel (5, 3) of
    // step 2 lands at 3 * 960 + 2 * 80 + 5 = 3045, taken from (21, 13) of that step's picture.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * kThumbHeight);
    // Nearest pixel, from the middle of each 4 x 4 square.
    for (int step = 0; step < count; ++step)
        for (int y = 0; y < kThumbHeight; ++y)
            for (int x = 0; x < kThumbWidth; ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(step * kThumbWidth + x)]
                    = record.steps[static_cast<std::size_t>(step)][PixelOffset(x * 4 + 1, y * 4 + 1)];
    Rgb8Table palette {};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = platform::WidenVga6(record.colors_vga6[i]);
    auto png = EncodeIndexedPng(width, kThumbHeight, pixels, palette);
    // An empty result stands for a failed encoding; main tests for it before writing.
    return png ? std::move(*png) : std::vector<std::uint8_t> {};
}

}
