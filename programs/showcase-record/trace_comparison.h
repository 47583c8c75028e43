// --compare TRACE: the run's trace against a stored one, line by line as the frames come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestova::recorder {

class TraceComparison {
public:
    // False and a one-line `error` naming the file when it cannot be read. Marker lines of the
    // stored trace are passed over: frames are compared.
    bool load(std::string const& path, std::string& error);

    // The next frame's line (with its newline). True while the run still agrees.
    bool add(std::string const& line);

    // Once the run is over: the number of the first frame that differs (also a frame one of
    // the two has and the other lacks), or nothing when the traces are the same.
    std::optional<std::uint64_t> first_difference() const;
    // The line that tells it, naming the stored trace: "frame 12 differs from 'x.trace':
    // expected 'wait ...', got 'step ...'".
    std::string report() const;

private:
    std::string m_shown;
    std::vector<std::string> m_expected; // without newlines
    std::uint64_t m_frames { 0 };
    std::optional<std::uint64_t> m_differs;
    std::string m_actual_line;
};

}
