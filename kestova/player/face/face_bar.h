// The player's bar on a face that has no controls of its own (player/panels/bar_model.h): drawn at
// the output's resolution into the face's top layer, blended over the lower edge of the picture,
// which stays the 320 x 200 picture; and the viewer's pointer, keys and text for it (the gestures,
// the go-to field). Part of the player's host of a face (face_player.h), where its keys are the
// viewer's.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestova/platform/face.h"
#include "kestova/player/panels/bar_model.h"
#include "kestova/player/panels/player_keys.h"
#include "kestova/player/panels/pointer_gestures.h"
#include "kestova/player/run/seekable_display.h"

namespace kestova::player {

class FaceBar {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kLayer = Face::kLayers - 1;

    FaceBar(SeekableDisplay& run, Face& face)
        : m_run(run)
        , m_face(face)
    {
    }
    FaceBar(FaceBar const&) = delete;
    FaceBar& operator=(FaceBar const&) = delete;

    // Brings the bar's layer up to date with the run; whether the face is to be presented again.
    // Its figures are drawn again at most every 100 ms, unless a frame is being presented.
    bool update(Clock::time_point now, bool frame_due);

    // The viewer's doings; each shows the bar. A pointer event in output pixels: whether it gave
    // the run a command, and whether it asks for fullscreen. A drag's seek waits for
    // send_scrub(), so that the pictures follow the pointer without a seek for every point it
    // passed.
    struct Outcome {
        bool command = false;
        bool fullscreen = false;
    };
    Outcome point(PointerEvent event);
    bool send_scrub();
    // Whether a motion to (x, y) moved the pointer: a window reports the pointer it opens under.
    bool moved(int x, int y);
    // A key going down, as the face's rules take it (player_keys.h: the field open or not):
    // whether the bar took it (G opens the go-to field; while it is open, Enter goes, Escape
    // closes, Backspace erases, other keys are kept from the run).
    bool key(FaceKey what, Key pressed);
    bool go_to_open() const { return m_go_to.is_open(); }
    // Text typed: whether the go-to field took it.
    bool text(std::string_view text);

private:
    bool redraw_layer(Clock::time_point now, bool frame_due);

    SeekableDisplay& m_run;
    Face& m_face;
    std::vector<std::uint32_t> m_pixels;
    std::string m_drawn; // what the layer shows, in words
    Clock::time_point m_drawn_at {};
    double m_opacity = 0;
    // The layer changed where the face was not presented (a pointer event brings it up to date
    // before its gesture): the next update() says so.
    bool m_face_behind = false;
    BarGeometry m_geometry {};

    BarVisibility m_visibility;
    GoToField m_go_to;
    PointerGestures m_gestures;
    bool m_skip_key_text = false;
    std::optional<std::pair<int, int>> m_pointer_at;
    std::optional<PlayerCommand> m_pending_scrub;
    // The run's notice (a save) shows for a while after it came.
    std::uint64_t m_notice_serial = 0;
    Clock::time_point m_notice_until {};
};

}
