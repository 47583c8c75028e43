/*
 * Checks a run's trace lines against a stored trace while the run goes on. load must come first:
 * it vets the file line by line and keeps the frame lines, so that an index into them is a frame
 * number. add then takes one line per frame and remembers the first mismatch. first_difference and
 * report, asked after the last frame, also notice a run that stopped early.
 */
#include "programs/showcase-record/trace_comparison.h"

#include <algorithm>

#include "kestova/files/shown_name.h"
#include "programs/common/regular_input.h"

namespace kestova::recorder {

namespace {

// A line as the recorder writes it: "wait N", "step", "end STATUS" or "mark KIND NAME", then the
// screen's and the colour table's CRCs. Only the first word and the two CRCs are checked:
// enough to tell another kind of file from a trace before a whole run is played against it.
bool IsTraceLine(std::string const& line)
{
    if (line.rfind("mark ", 0) == 0)
        return true;
    // True when the eight characters from `at` are hex digits; npos, returned when the rest of the
    // line is all hex, passes the comparison too.
    auto const is_crc = [&](std::size_t at) {
        return line.size() >= at + 8 && line.find_first_not_of("0123456789abcdef", at) >= at + 8;
    };
    bool const frame = line.rfind("wait ", 0) == 0 || line.rfind("step ", 0) == 0 || line.rfind("end ", 0) == 0;
    // The CRCs are located from the line's end: "step 0123abcd 89abcdef" has 22 characters, so the
    // spaces are at 4 and 13 and the CRCs start at 5 and 14.
    return frame && line.size() >= 18 && line[line.size() - 18] == ' ' && line[line.size() - 9] == ' ' && is_crc(line.size() - 17)
        && is_crc(line.size() - 8);
}

}

bool TraceComparison::load(std::string const& path, std::string& error)
{
    m_shown = QuotedName(path);
    std::string text;
    std::string const reason = programs::ReadRegularInput(path, text);
    if (!reason.empty()) {
        error = "cannot read the trace " + m_shown + " to compare with: " + reason;
        return false;
    }
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's end; one with a newline leaves no empty
        // line behind it.
        std::size_t const end = std::min(text.find('\n', start), text.size());
        std::string const line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!IsTraceLine(line)) {
            error = m_shown + " is not a trace of the recorder: line " + std::to_string(number)
                + " is not a frame (wait, step or end, and two CRCs) or a mark line";
            return false;
        }
        if (line.rfind("mark ", 0) != 0)
            m_expected.push_back(line);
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
    // With 12 frames expected and 10 played, the first one lacking is number 10.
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
    // Tested first, since a frame past the stored end has no expected line to index.
    if (*number >= m_expected.size())
        return frame + " is not in " + m_shown + ", which ends after " + std::to_string(m_expected.size()) + " frames: got '" + m_actual_line + "'";
    if (!m_differs)
        return frame + " differs from " + m_shown + ": expected '" + m_expected[*number] + "', but the run ended after "
            + std::to_string(m_frames) + " frames";
    return frame + " differs from " + m_shown + ": expected '" + m_expected[*number] + "', got '" + m_actual_line + "'";
}

}
