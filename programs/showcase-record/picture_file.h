// The pictures of a run, kept beside a golden trace (--pictures) so that a later run that
// differs (--compare) can show the picture that was expected. The file is the frame stream of
// platform/frame_stream.h, gzip-compressed, with each screen stored as its exclusive or with
// the screen before: a few changed pixels cost a few bytes.
#pragma once

#include <cstdint>
#include <string>

#include <zlib.h>

#include "kestova/platform/display.h"
#include "kestova/platform/frame_stream.h"
#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {

class PictureFileWriter {
public:
    PictureFileWriter();
    ~PictureFileWriter();
    PictureFileWriter(PictureFileWriter const&) = delete;
    PictureFileWriter& operator=(PictureFileWriter const&) = delete;

    void add(platform::Frame const& frame);
    // The whole file's bytes; nothing can be added after.
    std::string const& finish();

private:
    void deflate_from(std::string_view bytes, int flush);

    z_stream m_zlib {};
    platform::ScreenBuffer m_previous {};
    platform::ScreenBuffer m_delta {};
    platform::FrameStreamWriter m_writer;
    std::string m_record;
    std::string m_out;
};

// The picture of frame `number` (counted from 0, as the trace's lines) of the file at `path`;
// false and a one-line `error` naming the file when it cannot be read, is damaged or is
// shorter.
bool ReadPictureOfFrame(std::string const& path, std::uint64_t number, Picture& picture, std::string& error);

}
