// The player's bar in the window (player/panels/bar_model.h): a texture of its own at the
// window's output resolution, blended over the lower edge of the window on top of the picture's
// texture, which stays the 320 x 200 picture; and the viewer's pointer, keys and text for it (the
// gestures, the go-to field). Part of the window display, for a run whose keys are the viewer's.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestova/player/panels/bar_model.h"
#include "kestova/player/panels/pointer_gestures.h"
#include "kestova/player/run/seekable_display.h"

namespace kestova::platform {

class WindowBar {
public:
    using Clock = std::chrono::steady_clock;

    explicit WindowBar(SeekableDisplay& run)
        : m_run(run)
    {
    }
    ~WindowBar() { drop_renderer(false); }
    WindowBar(WindowBar const&) = delete;
    WindowBar& operator=(WindowBar const&) = delete;

    // The renderer the bar draws with; dropped before it goes (`lost`: the window was taken
    // away, and nothing of it may be touched).
    void set_renderer(SDL_Renderer* renderer) { m_renderer = renderer; }
    void drop_renderer(bool lost);

    // Brings the bar's texture up to date with the run; whether the window is to be drawn again.
    // Its figures are drawn again at most every 100 ms, unless a frame is being presented.
    bool update(Clock::time_point now, bool frame_due);
    // Composites the bar over what the renderer holds, faded as it is.
    void draw() const;

    // The viewer's doings; each shows the bar. A pointer event in window units (`scale_x`,
    // `scale_y`: output pixels per unit): whether it gave the run a command, and whether it asks
    // for fullscreen. A drag's seek waits for send_scrub(), so that the pictures follow the pointer
    // without a seek for every point it passed.
    struct Outcome {
        bool command = false;
        bool fullscreen = false;
    };
    Outcome point(PointerEvent event, double scale_x, double scale_y);
    bool send_scrub();
    // Whether a motion to (x, y) moved the pointer: the window reports the pointer it opens under.
    bool moved(int x, int y);
    // A key going down: whether the bar took it (G opens the go-to field; while it is open, Enter
    // goes, Escape closes, Backspace erases, other keys are kept from the run).
    bool key(SDL_KeyboardEvent const& key);
    // Text typed: whether the go-to field took it.
    bool text(std::string_view text);

private:
    bool redraw_texture(Clock::time_point now, bool frame_due);

    SeekableDisplay& m_run;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    OutputRect m_rect {};
    std::vector<std::uint32_t> m_pixels;
    std::string m_drawn; // what the texture shows, in words
    Clock::time_point m_drawn_at {};
    double m_opacity = 0;
    // The texture changed where the window was not told (a pointer event brings it up to date
    // before its gesture): the next update() says so.
    bool m_window_behind = false;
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
