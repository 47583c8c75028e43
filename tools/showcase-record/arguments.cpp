/*
 * Checks the recorder's arguments: times as typed, output paths against the files the run reads,
 * and the recorded range against the run's length. The functions print nothing. ParseSeconds
 * answers with an empty optional on bad text, while the other two return an error message that is
 * empty when all is well.
 */
#include "tools/showcase-record/arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files/name_matching.h"
#include "tools/common/same_file.h"
#include "tools/common/shown_name.h"

namespace kestova::recorder {

std::optional<double> ParseSeconds(std::string const& text)
{
    // Digits, at most one point, and an exponent: what a person writes for a time.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    double const value = std::strtod(text.c_str(), &end);
    // The end check catches text that passes the character filter but is no single number: "1.2.3"
    // stops at the second point, and "1e" stops at the e. "1e999" fails through ERANGE.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

std::string CheckOutputsAreNotInputs(RecordOptions const& options, std::string const& input_script)
{
    std::filesystem::path const directory = options.directory.empty() ? std::filesystem::path(".") : std::filesystem::path(options.directory);
    std::vector<std::string> data_files;
    for (char const* name : { "KESTOVA.KVX", "shade.ary" })
        if (auto const found = MatchFileName((directory / name).string()))
            data_files.push_back(*found);
    std::pair<char const*, std::optional<std::string> const*> const outputs[] = {
        { "--trace", &options.trace_path }, { "--gif", &options.gif_path }, { "--video", &options.video_path },
        { "--png", &options.png_path }
    };
    for (auto const& [name, path] : outputs) {
        // An output that was not asked for, or that is "-", names no file to compare.
        if (!*path || **path == "-")
            continue;
        auto const same = [&](char const* what, std::string const& input) {
            return std::string(name) + " " + tools::ShownName(**path) + " is the same file as the " + what + " " + tools::ShownName(input)
                + " that the run reads; nothing was written";
        };
        if (auto const input = tools::SameFileAs(**path, data_files))
            return same("data file", *input);
        if (!input_script.empty() && tools::SameFileAs(**path, { input_script }))
            return same("input script", input_script);
    }
    return {};
}

std::string FitToRun(double from, std::optional<double>& to, double run_seconds, std::string& note)
{
    char text[160];
    // Starting at 0 is accepted even for a run of length 0; otherwise a start equal to the length
    // is refused, as nothing would be left to record.
    if (from > 0 && from >= run_seconds) {
        std::snprintf(text, sizeof text, "--from %g is past the end of the run (%.3f s)", from, run_seconds);
        return text;
    }
    if (to && *to > run_seconds) {
        std::snprintf(text, sizeof text, "--to %g is past the end of the run (%.3f s): recording to its end", *to, run_seconds);
        note = text;
        // Without a value the range runs to the end. This case is only a note, so the returned
        // error stays empty.
        to.reset();
    }
    return {};
}

}
