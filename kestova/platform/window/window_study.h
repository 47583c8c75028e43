// The study views in the window (player/study/study_views.h): the changes view and a lit
// colour index written into the window's copy of the picture in place of the plain one, and the
// colour grid and the inspector's panel in a texture of their own at the output's resolution,
// blended over the picture under the bar. The pointer says which pixel the inspector tells of,
// and a click on the grid lights an entry's pixels. Part of the window display, beside its bar.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestova/player/run/seekable_display.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/player/study/study_layout.h"
#include "kestova/player/study/study_views.h"

namespace kestova::platform {

class WindowStudy {
public:
    explicit WindowStudy(SeekableDisplay& run)
        : m_run(run)
    {
    }
    ~WindowStudy() { drop_renderer(false); }
    WindowStudy(WindowStudy const&) = delete;
    WindowStudy& operator=(WindowStudy const&) = delete;

    void set_renderer(SDL_Renderer* renderer) { m_renderer = renderer; }
    void drop_renderer(bool lost);

    // Whether the picture is shown as the study picture; if so, writes it (320 x 200 words,
    // rows `pitch_bytes` apart) and remembers what it showed.
    bool write_picture(ArgbTable const& table, std::uint32_t* pixels, std::size_t pitch_bytes);
    // Whether the picture written last is not the one the study views now ask for.
    bool picture_stale() const;

    // The pointer at (x, y) of the output, or gone from the window.
    void point(int x, int y) { m_pointer = PointAt { x, y }; }
    void pointer_left() { m_pointer.reset(); }
    // A left click at (x, y) of the output: whether the study views took it (an entry of the
    // grid lit or put out; with one lit, a click elsewhere on the picture puts it out).
    bool click(int x, int y);

    // Brings the overlay's texture up to date; whether the window is to be drawn again.
    bool update();
    void draw() const;

private:
    struct Shown {
        bool on = false;
        std::uint64_t frame = 0;
        bool changes = false;
        int highlight = -1;
        std::uint64_t colors_version = 0;
        bool operator==(Shown const&) const = default;
    };
    Shown wanted() const;
    StudyLayout layout(int output_width, int output_height, int lines, int columns) const;

    SeekableDisplay& m_run;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_texture_width = 0;
    int m_texture_height = 0;
    bool m_overlay_on = false;
    std::string m_drawn;
    std::vector<std::uint32_t> m_pixels;
    std::optional<PointAt> m_pointer;
    Shown m_picture_shown;
};

}
