// The study views on a face (player/study/study_views.h): the changes view and a lit colour
// index drawn as the face's picture in place of the plain one; and, on a face with no controls
// of its own, the colour grid and the inspector's panel drawn at the output's resolution into the
// face's layer under the bar. The pointer says which pixel the inspector tells of, and a click on
// the grid lights an entry's pixels. Part of the player's host of a face (face_player.h).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kestova/platform/face.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/study/study_layout.h"
#include "kestova/player/study/study_overlay.h"
#include "kestova/player/study/study_views.h"

namespace kestova::player {

class FaceStudy {
public:
    static constexpr int kLayer = 0;

    FaceStudy(SeekableDisplay& run, Face& face)
        : m_run(run)
        , m_face(face)
    {
    }
    FaceStudy(FaceStudy const&) = delete;
    FaceStudy& operator=(FaceStudy const&) = delete;

    // Whether the picture is shown as the study picture; if so, sets it on the face and
    // remembers what it showed.
    bool set_picture();
    // Whether the picture set last is not the one the study views now ask for.
    bool picture_stale() const;

    // The pointer at (x, y) of the output, or gone from the face.
    void point(int x, int y) { m_pointer = PointAt { x, y }; }
    void pointer_left() { m_pointer.reset(); }
    // A left click at (x, y) of the output: whether the study views took it (an entry of the
    // grid lit or put out; with one lit, a click elsewhere on the picture puts it out).
    bool click(int x, int y);

    // Brings the overlay's layer up to date; whether the face is to be presented again.
    bool update();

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
    StudyLayout layout(OutputRect const& output, int lines, int columns) const;
    // What the overlay shows of the frame on view, with the pointer where it is.
    StudyOverlay overlay(OutputRect const& picture) const;
    // The overlay in words, to draw it again only when that changes.
    static std::string Described(StudyOverlay const& overlay, StudyLayout const& study, OutputRect const& output);

    SeekableDisplay& m_run;
    Face& m_face;
    bool m_overlay_on = false;
    std::string m_drawn;
    std::vector<std::uint32_t> m_pixels;
    std::vector<std::uint32_t> m_picture;
    ArgbTable m_argb {};
    std::optional<std::uint64_t> m_argb_version;
    std::optional<PointAt> m_pointer;
    Shown m_picture_shown;
};

}
