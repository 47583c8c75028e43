// What the browser's displays take from their web page (WebAssembly, emscripten): the canvas
// that shows the picture, the page's clock and its visibility, sleeps that let the page draw and
// answer meanwhile, and the events of its keyboard, mouse and buttons.
//
// The page provides Module.canvas, a 320 x 200 <canvas> inside an element that holds it (its
// stage: mouse events there map to picture pixels, the letterbox clamped to the edges). Its
// buttons hand commands in with Module.kestovaCommand(name, value).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "kestova/platform/display.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/platform/input_event.h"
#include "kestova/platform/wake_margin.h"

namespace kestova::platform {

// The page's clock (performance.now), which steady_clock reads in a browser.
using PageClock = std::chrono::steady_clock;

// Converts pictures with the window's 6 -> 8-bit widening and puts them on the page's canvas.
class CanvasPicture {
public:
    void put(Display const& display);
    // 320 x 200 ARGB words instead, row after row (a picture marked for a viewer).
    void put_argb(std::span<std::uint32_t const> argb);
    // The RGBA bytes last put, row by row (320 x 200 x 4).
    std::uint8_t const* rgba() const { return reinterpret_cast<std::uint8_t const*>(m_pixels); }

private:
    ArgbTable m_rgba {};
    std::uint64_t m_rgba_version { 0 };
    bool m_rgba_valid { false };
    alignas(16) std::uint32_t m_pixels[kPictureBytes] {};
};

bool PageHidden();

// Tells the page (Module.onKestovaFrame) of a presented frame: its number, the screen and the
// colour table; and (Module.onKestovaEnd) that the program has ended.
void TellPageOfFrame(std::uint64_t frame, Display const& display);
void TellPageOfEnd();

// Sleeps on the page's clock. The page draws and takes events only while the program sleeps,
// and a browser's timers wake late by a few milliseconds; so a wait sleeps to a margin before
// its deadline and spins the rest when it must not end late. The margin follows how late the
// timers of this page wake.
class PageSleeper {
public:
    PageSleeper();

    // Returns at `deadline` (never before it when `precise`, within the timers' lateness
    // otherwise), or earlier once `interrupted` says so; it is asked after every slice of sleep.
    void sleep_until(PageClock::time_point deadline, bool precise, std::function<bool()> const& interrupted = {});

private:
    WakeMargin m_margin;
};

// One event of the page, in the order they came.
struct PageEvent {
    enum class Type { Key, Text, Mouse, Command };
    Type type;
    InputEvent input;    // Key, Text, Mouse: as the input state takes it
    std::string command; // Command: the button's command name (a text value after it, from a line break), and its value
    double value = 0;
    bool ctrl = false;   // Key: the modifiers held with it
    bool shift = false;
    bool alt = false;
};

// Starts listening to the page's keys, mouse and buttons; once is enough.
void ListenToPage();
std::optional<PageEvent> NextPageEvent();

}
