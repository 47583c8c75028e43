/*
 * Two outputs that write a run's pictures as PNG files: one keeps the picture of the End frame,
 * the other makes a numbered file for each frame inside the time window. An Open function hands
 * out its output only once the destination has opened. The recorder then calls add for each frame,
 * followed by finish and commit. The numbered files collect in a staging area that commit puts in
 * place as a whole.
 */
#include "programs/showcase-record/picture_outputs.h"

#include <cstdio>
#include <filesystem>

#include "programs/common/staged_folder.h"
#include "programs/showcase-record/file_output.h"
#include "programs/showcase-record/png_writer.h"

namespace kestova::recorder {

namespace {

class LastFrameOutput final : public FileOutput {
public:
    LastFrameOutput(std::string path, OutputShape const& shape)
        : FileOutput(std::move(path))
        , m_shape(shape)
    {
    }

    using FileOutput::open;

    bool add(RecordedFrame const& frame, std::string& error) override
    {
        // The session attaches a picture to the End frame even when it lies outside the time
        // window, so the picture can be used below without a check.
        if (frame.frame.reason != platform::FrameReason::End)
            return true;
        std::string reason;
        if (!WritePng(file(), *frame.picture, m_shape, reason))
            return fail(reason, error);
        m_written = true;
        return true;
    }

    // Without an End frame nothing was written. Failing here also keeps the session from
    // committing any output.
    bool finish(Ticks, std::string& error) override { return m_written || fail("the run presented no frame", error); }

private:
    OutputShape m_shape;
    bool m_written { false };
};

class FramePicturesOutput final : public RecordingOutput {
public:
    FramePicturesOutput(std::string folder, OutputShape const& shape)
        : m_folder(std::move(folder))
        , m_shape(shape)
    {
    }

    bool open(std::string& error)
    {
        // Made absolute now, because the run may enter another directory before the first picture
        // is written.
        if (m_files.open(AbsolutePath(m_folder)))
            return true;
        error = "cannot write frames to " + QuotedName(m_folder) + ": " + m_files.error();
        return false;
    }

    bool add(RecordedFrame const& frame, std::string& error) override
    {
        // Skipped frames still count in the numbering: if the window begins at frame 120, the
        // first file is frame-00120.png.
        if (!frame.shown)
            return true;
        // Five digits are a minimum, not a limit. The longest 64-bit number has 20 digits, which
        // makes 6 + 20 + 4 characters and the final zero, 31 in all.
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(frame.number));
        // Into the folder's staging area: the frames appear together once the run is done.
        programs::OutputFile file;
        std::string reason;
        if (!file.open(m_files.writing_path(name)) || !WritePng(file, *frame.picture, m_shape, reason) || !file.commit()) {
            std::string const shown_path = (std::filesystem::path(m_folder) / name).string();
            // Names the path in the folder asked for rather than the staging path. An encoding
            // failure leaves the file itself without an error, so its text comes from reason.
            error = "cannot write " + QuotedName(shown_path) + ": " + (file.failed() ? file.error() : reason);
            return false;
        }
        m_files.add(name);
        return true;
    }

    // Each file was completed in add, so nothing is left to write. A window that held no frame is
    // not an error here, unlike for the last frame's output.
    bool finish(Ticks, std::string&) override { return true; }

    bool commit(programs::OutputFile::Existing existing, std::string& error) override
    {
        if (m_files.commit(existing))
            return true;
        error = "cannot write frames to " + QuotedName(m_folder) + ": " + m_files.error();
        return false;
    }

private:
    std::string m_folder;
    OutputShape m_shape;
    programs::StagedFolder m_files;
};

}

std::unique_ptr<RecordingOutput> OpenLastFrameOutput(std::string const& path, OutputShape const& shape, std::string& error)
{
    auto output = std::make_unique<LastFrameOutput>(path, shape);
    if (!output->open(error))
        return nullptr;
    return output;
}

std::unique_ptr<RecordingOutput> OpenFramePicturesOutput(std::string const& folder, OutputShape const& shape, std::string& error)
{
    auto output = std::make_unique<FramePicturesOutput>(folder, shape);
    if (!output->open(error))
        return nullptr;
    return output;
}

}
