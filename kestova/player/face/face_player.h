// The player over a face (platform/face.h): a seekable run (player/run/seekable_display.h) shown
// to people wherever a face shows its picture, a window or a web page, in one way. The face
// supplies the clock, the waiting, the picture and its events; this says what they are to the
// run: a key is first the face's own if FaceKeyFor says so (fullscreen, the go-to field, Escape
// over the help: the one rule of every face, player/panels/player_keys.h), then the player's
// key table's or the program's; the pointer makes the bar's gestures and tells the inspector
// where to look, the bar and the study views are drawn into the face's layers (or described to
// a face that draws its own controls, a page's: its requests by name come in as commands, its
// go-to field's text goes where the player's field would), the close button and the stop
// signals stop the run, and the title tells what is on view. While the face is hidden the run
// is paused, and it goes on when shown.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kestova/platform/face.h"
#include "kestova/player/face/face_bar.h"
#include "kestova/player/face/face_study.h"
#include "kestova/player/run/seekable_display.h"

namespace kestova::player {

class FacePlayer final : public SeekableDisplay {
public:
    // The run on `face`, which outlives it; or on a face of its own.
    FacePlayer(Face& face, PlayerSettings settings = {});
    FacePlayer(std::unique_ptr<Face> face, PlayerSettings settings = {});
    ~FacePlayer() override;

    // Takes in the face's events; when the program has polled for a refresh without a frame,
    // presents a changed picture first (a busy-wait on a key shows what it drew).
    void poll_input() override;

    Face& face() { return m_face; }

    class Output;

private:
    FacePlayer(std::unique_ptr<Output> output, Face& face, std::unique_ptr<Face>&& owned, PlayerSettings settings);

    std::unique_ptr<Output> m_output;
    std::unique_ptr<Face> m_owned;
    Face& m_face;
};

}
