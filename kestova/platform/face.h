// A face: the host of a picture for people, a window or a web page's canvas. It opens where it
// shows, supplies the clock and the waiting, shows the 320 x 200 indexed picture (scaled at the
// 4:3 shape, letterboxed) with the ARGB layers it is handed composited over it, and turns what
// people do there into FaceEvents. What the picture, the layers and the events mean (a player's
// bar, a program's input) is the business of the one who hosts a run on the face; a face knows
// nothing of it.
#pragma once

#include "kestova/platform/language_standard.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "kestova/platform/display.h"
#include "kestova/platform/input_event.h"
#include "kestova/platform/presenting/letterbox.h"

namespace kestova::platform {

// One thing people did at a face, in the order it came.
struct FaceEvent {
    enum class Type : std::uint8_t {
        Key,         // input: KeyDown or KeyUp, as the input state takes it; the modifiers held
        Text,        // text: what a key press typed, UTF-8 (layout-aware, composed where composed)
        PointerMove, // x, y, at
        PointerLeft, // the pointer has gone from the face
        Button,      // input: ButtonDown or ButtonUp with its button; x, y, at
        Wheel,       // wheel; x, y, at of the pointer
        Resize,      // the output has another size
        Close,       // status: 0 for the face's close button, 130 for SIGINT, 143 for SIGTERM
        Hidden,      // the face cannot be seen (a page in a tab behind others)
        Shown,
        Request,     // text: a request of the host's own controls by name (a page's button), value or value_text
    };
    Type type = Type::Key;
    InputEvent input {};
    bool ctrl = false, shift = false, alt = false, gui = false;
    std::string text {};
    std::string value_text {};
    double value = 0;
    // Where the pointer is: in output pixels (the centre of the point the face reported), and
    // as the picture pixel under it, the letterbox taken out and clamped to the picture's edges.
    double x = 0, y = 0;
    PicturePoint at {};
    int wheel = 0; // notches away from the viewer (up) positive
    int status = 0;
};

class Face {
public:
    using Clock = std::chrono::steady_clock;
    // Layers composited over the picture, bottom to top.
    static constexpr int kLayers = 2;

    virtual ~Face() = default;

    virtual Clock::time_point now() = 0;
    // The output's size in pixels (a high-density window has more than its own units); 0 x 0
    // while the face shows nothing yet.
    virtual OutputRect output() const = 0;

    // The picture: the display's screen through its colour table, with the CRT look when
    // `crt` (platform/presenting/crt_look.h). The face opens with the first one.
    virtual void set_picture(Display const& display, bool crt) = 0;
    // In its place, 320 x 200 ARGB words, row after row (the screen marked for a viewer).
    virtual void set_picture_argb(Display const& display, std::span<std::uint32_t const> argb) = 0;
    // Whether the picture set last is drawn at a size the face no longer has (the look's, made
    // at the size the picture takes): set again, it fits.
    virtual bool picture_outgrown() const { return false; }
    // Frame `frame` of a run is on view, for a host that follows the frames (a page's script).
    virtual void tell_frame(std::uint64_t /*frame*/, Display const& /*display*/) { }

    // A layer of `area.width` x `area.height` ARGB words at `area` of the output, blended over
    // the picture and the layers below it at `opacity` (0 to 1); fade_layer changes only that.
    virtual void set_layer(int layer, OutputRect const& area, std::span<std::uint32_t const> pixels) = 0;
    virtual void fade_layer(int layer, double opacity) = 0;
    virtual void drop_layer(int layer) = 0;
    // Shows the picture and its layers as they stand now.
    virtual void present() = 0;

    // A host that draws its own controls (a page's bar, its panels) is told what they show,
    // one JSON object, and the answer to its last request that asks for one; a face that has
    // none (draws_own_controls() false) is handed the controls as layers instead.
    virtual bool draws_own_controls() const { return false; }
    virtual void describe(std::string const& /*json*/) { }
    virtual void answer(std::string const& /*message*/) { }

    virtual void set_title(std::string const& title) = 0;
    // Fullscreen on or off, when its host asks (its keys, a double click): a face takes no key
    // for it of its own accord.
    virtual void toggle_fullscreen() { }

    // The oldest event not yet taken, if any.
    virtual std::optional<FaceEvent> next_event() = 0;
    // Returns once `deadline` has passed (never before it when `precise`; within a few
    // milliseconds otherwise), or earlier once `woken` says so. `woken` is asked whenever events
    // came and between slices of the wait (16 ms or so), with whether there is time to draw
    // before the deadline; the face keeps answering its desktop meanwhile.
    virtual void wait_until(Clock::time_point deadline, bool precise, std::function<bool(bool room_to_draw)> const& woken) = 0;

    // The run has ended: the face goes (a window), or keeps its last picture (a page).
    virtual void close() = 0;
};

}
