// A clip saved from the player (player/saves/saved_frames.h) as an animated GIF, written as
// the player plays the clip: its frames timed as the recorder times a run's (GifTimeline), its
// colour table numbered by the clip's own use of it (ColorUsage), written by GifEncoder at the
// shape asked for (the 4:3 one by default). The numbering goes in the file's header, before the
// first frame, so the clip comes twice: the first pass only counts the colours each frame
// changes, the second writes. Only a few pictures are kept, however long the clip.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <memory>
#include <string>

#include "kestova/images/byte_sink.h"
#include "kestova/images/gif/color_order.h"
#include "kestova/images/gif/gif_timeline.h"
#include "kestova/images/gif/output_shape.h"
#include "kestova/player/saves/saved_frames.h"

namespace kestova::images::gif {
class GifEncoder;
}

namespace kestova::player {

class ClipGif {
public:
    static constexpr int kPasses = 2;

    // Writes to `out`, which must outlive this. The encoder codes on up to `threads` threads
    // (0: one for each core); the file is the same on any number.
    explicit ClipGif(ByteSink& out, images::gif::OutputShape shape = images::gif::OutputShape::Scaled(1), int threads = 0);
    ~ClipGif();
    ClipGif(ClipGif const&) = delete;
    ClipGif& operator=(ClipGif const&) = delete;

    // The clip's next frame in `pass` (0, then 1), the same frames in the same order each time.
    // False once a write to the output has failed.
    bool frame(int pass, player::SavedFrame const& frame);
    // After the second pass: writes the last picture and the trailer. False and `error` on any
    // failure, a clip without frames among them.
    bool finish(std::string& error);

private:
    ByteSink& m_out;
    images::gif::OutputShape m_shape;
    int m_threads;
    images::gif::ColorUsage m_usage;
    bool m_surveyed { false }; // a frame of the first pass came
    std::unique_ptr<images::gif::GifEncoder> m_encoder;
    std::unique_ptr<images::gif::Picture> m_picture { std::make_unique<images::gif::Picture>() };
    images::gif::GifTimeline m_timeline;
};

}
