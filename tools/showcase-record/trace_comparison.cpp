/*
 * Checks a run's trace lines, as they arrive, against those of an earlier trace file and remembers
 * the first that differs. The file is loaded first, then the frames' lines are added in order. The
 * report is for after the last frame, since a run that ended early shows up only then.
 */
#include "tools/showcase-record/trace_comparison.h"

#include <fstream>
#include <sstream>

#include "kestova/files/shown_name.h"

namespace kestova::recorder {

bool TraceComparison::load(std::string const& path, std::string& error)
{
    m_shown = QuotedName(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the trace " + m_shown + " to compare with";
        return false;
    }
    // Dropping the mark lines makes an index into m_expected the frame's number, counted from 0.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("mark ", 0) != 0)
            m_expected.push_back(line);
    if (in.bad()) {
        error = "cannot read the trace " + m_shown + " to compare with";
        return false;
    }
    return true;
}

bool TraceComparison::add(std::string const& line)
{
    std::uint64_t const number = m_frames++;
    if (m_differs)
        return false;
    std::string const text = line.substr(0, line.find('\n'));
    if (number >= m_expected.size() || m_expected[number] != text) {
        m_differs = number;
        m_actual_line = text;
        return false;
    }
    return true;
}

std::optional<std::uint64_t> TraceComparison::first_difference() const
{
    if (m_differs)
        return m_differs;
    // No line differed, but the run was shorter: with 5 lines expected and 3 added, frame 3 is the
    // first difference.
    if (m_frames < m_expected.size())
        return m_frames;
    return std::nullopt;
}

std::string TraceComparison::report() const
{
    auto const number = first_difference();
    if (!number)
        return {};
    std::string const frame = "frame " + std::to_string(*number);
    if (*number >= m_expected.size())
        return frame + " is not in " + m_shown + ", which ends after " + std::to_string(m_expected.size()) + " frames: got '" + m_actual_line + "'";
    if (!m_differs)
        return frame + " differs from " + m_shown + ": expected '" + m_expected[*number] + "', but the run ended after "
            + std::to_string(m_frames) + " frames";
    return frame + " differs from " + m_shown + ": expected '" + m_expected[*number] + "', got '" + m_actual_line + "'";
}

}
