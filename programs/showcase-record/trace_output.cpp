/*
 * Writes the trace as the run plays, to a file or to standard output. OpenTraceOutput builds the
 * object and opens it before handing it out; then mark and add write lines in the order they are
 * called, finish reports a write error, and commit puts a file in place.
 */
#include "programs/showcase-record/trace_output.h"

#include "programs/showcase-record/trace_line.h"

namespace kestova::recorder {

namespace {

// "-" is standard output, told so in messages.
class TraceOutput final : public RecordingOutput {
public:
    TraceOutput(std::string path, bool markers)
        : m_path(std::move(path))
        , m_markers(markers)
    {
    }

    bool open(std::string& error)
    {
        if (m_path != "-")
            return m_file.open(AbsolutePath(m_path)) || fail(m_file.error(), error);
        m_file.open_standard_output();
        return true;
    }

    bool add(RecordedFrame const& frame, std::string&) override
    {
        // A failed write does not stop the run here; finish asks the file whether it failed.
        m_file.write(TraceLine(frame.frame));
        return true;
    }

    void mark(platform::PlayedMarker const& marker) override
    {
        if (m_markers)
            m_file.write(MarkerLine(marker));
    }

    bool finish(Ticks, std::string& error) override
    {
        // Standard output is written in place: out now, whatever else fails.
        if (m_file.in_place() ? !m_file.commit() : m_file.failed())
            return fail(m_file.error(), error);
        return true;
    }

    bool commit(programs::OutputFile::Existing existing, std::string& error) override
    {
        // finish has already committed standard output, so only a file is left to put in place.
        return m_file.in_place() || m_file.commit(existing) || fail(m_file.error(), error);
    }

    bool keeps_going() const override { return true; }

private:
    // Fills `error` and returns false, so that callers can chain it after `||` or return it
    // directly.
    bool fail(std::string const& reason, std::string& error) const
    {
        error = "cannot write " + (m_path == "-" ? std::string("standard output") : QuotedName(m_path)) + ": " + reason;
        return false;
    }

    std::string m_path;
    bool m_markers;
    programs::OutputFile m_file;
};

}

std::unique_ptr<RecordingOutput> OpenTraceOutput(std::string const& path, bool markers, std::string& error)
{
    auto output = std::make_unique<TraceOutput>(path, markers);
    if (!output->open(error))
        return nullptr;
    return output;
}

}
