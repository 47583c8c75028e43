// The display: the mode 13h framebuffer, the 256-entry colour table of 6-bit components,
// the wait, the step announcement of unpaced transitions, and the input that comes in (keys,
// mouse, quit requests). One interface, two implementations: HeadlessDisplay (virtual clock,
// frame observers, scripted input) and WindowDisplay (SDL2).
//
// When a frame is presented:
//  - wait(us) presents the current picture, then blocks until `us` microseconds have passed
//    since the call (an absolute deadline, so presenting does not lengthen the pause);
//  - step() presents the picture as one refresh of a 70.086 Hz display;
//  - end(status) presents the last picture, then gives back the start-up state.
//
// Stopping: the window's close button, SIGINT and SIGTERM (and a scripted quit) are stop
// requests. A program that has read input (input/) gets a quit request to act on; one that
// never reads any is ended at the display's next frame, with the request's status.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "kestova/platform/geometry.h"
#include "kestova/platform/input_state.h"
#include "kestova/platform/marker.h"

namespace kestova::platform {

// A page, so that the screen is aligned as pages are.
using ScreenBuffer = Page;
inline constexpr std::size_t kColorTableBytes = 768;
// 256 entries of red, green, blue, 6 bits each (0..63), entry 0 first.
using ColorTable = std::array<std::uint8_t, kColorTableBytes>;

// Refresh rate of the 320 x 200 mode: the pace at which unpaced transition steps are shown.
inline constexpr double kRefreshHz = 70.086;
inline constexpr double kStepDurationUs = 1'000'000.0 / kRefreshHz;

enum class FrameReason { Wait, Step, End };

// A presented frame, as an observer receives it. The references are valid during the call.
struct Frame {
    FrameReason reason;
    std::uint32_t duration_us; // Wait only
    int status;                // End only
    ScreenBuffer const& screen;
    ColorTable const& colors_vga6;
};

class Display {
public:
    // A display that goes while installed is uninstalled: the library falls back to a
    // headless display rather than to a dangling one.
    virtual ~Display();

    ScreenBuffer& screen() { return m_screen; }
    ScreenBuffer const& screen() const { return m_screen; }
    ColorTable const& colors_vga6() const { return m_colors; }
    // Bumped on every change of the colour table, so cached conversions know when they are stale.
    std::uint64_t colors_version() const { return m_colors_version; }

    // The adapter keeps 6 bits of each component: higher bits are dropped.
    void set_colors(std::span<std::uint8_t const, kColorTableBytes> rgb);
    void set_color(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Mode 13h: framebuffer all 0, the standard VGA default colour table.
    virtual void set_mode_13h();
    bool mode_13h_set() const { return m_mode_set; }

    virtual void wait(std::uint32_t duration_us) = 0;
    virtual void step() = 0;
    virtual void end(int status) = 0;
    // A marker between frames (platform/marker.h); a display that shows none ignores it.
    virtual void mark(Marker const& /*marker*/) { }
    // The transition announced last has played its last frame (platform/marker.h).
    virtual void transition_done() { }

    InputState& input() { return m_input; }
    InputState const& input() const { return m_input; }
    // Brings in the input that has come by now: the window's pending events, the scripted
    // events due on the headless clock. Waits and steps do it too.
    virtual void poll_input() { }
    // Presents the picture and returns once input may have come: after one refresh in the
    // window, at the next scripted event headless (a quit request when the script has none).
    virtual void wait_for_input() { step(); }

    // The display's clock in microseconds: monotonic real time since the display was made; the
    // headless display's is its virtual clock.
    virtual std::uint64_t time_us() const;

    // The library calls this before each frame it presents (a wait, a step, the end, a poll
    // that presents): the key hits of the frame before are forgotten, and a picture drawn
    // before any mode switch, which shows black, is pointed out on stderr (once a process).
    void begin_frame();

    // The user asks the program to stop, to end with `status` (see Stopping above). A request
    // after the program's quit request ends it all the same.
    void request_stop(int status);
    // The status to end with now, when a stop applies to the program; displays call
    // EndProgramWithStatus with it at their next frame.
    std::optional<int> pending_stop() const { return m_pending_stop; }

protected:
    // Back to the state before any mode switch: screen and colour table all 0. The colour
    // version goes on counting, so cached conversions still see the change.
    void reset_picture();

private:
    ScreenBuffer m_screen {};
    ColorTable m_colors {};
    std::uint64_t m_colors_version { 0 };
    bool m_mode_set { false };
    InputState m_input;
    std::optional<int> m_pending_stop;
    std::chrono::steady_clock::time_point m_made = std::chrono::steady_clock::now();
};

// The display that the library draws on. Until the program installs one, the default display
// serves (platform/default_display.h): a window when the program is linked with it, else a
// headless display (platform/installed_display.cpp).
void InstallDisplay(Display& display);
Display& CurrentDisplay();
// The display in use, or nullptr before the first use of one.
Display* DisplayInUse();

}
