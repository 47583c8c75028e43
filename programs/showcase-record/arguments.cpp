/*
 * Looks for clashes among the recorder's file names and gives the first one found as a line of
 * text, an empty string meaning that none was found. The output checks ask the file system as well
 * as comparing names and keep nothing between calls, so an answer holds for the files as they are
 * at that moment. FitToRun touches no file: it needs the run's length, and it can change the end
 * time it is given.
 */
#include "programs/showcase-record/arguments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <algorithm>

#include "kestova/files/name_matching.h"
#include "programs/common/same_file.h"
#include "kestova/files/shown_name.h"
#include "kestova/platform/seconds_text.h"

namespace kestova::recorder {

std::optional<double> ParseSeconds(std::string const& text) { return platform::ParseSeconds(text); }

namespace {

// A frame picture's name as the recorder writes it: frame-, five digits or more, .png.
bool IsFrameName(std::string const& name)
{
    constexpr std::string_view prefix = "frame-", suffix = ".png";
    // The shortest name has 6 + 5 + 4 = 15 characters, as frame-00012.png. Testing the length
    // first keeps the subtractions here and below from wrapping round, and keeps prefix and suffix
    // from overlapping.
    if (name.size() < prefix.size() + 5 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    auto const digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

}

std::string CheckOutputsAreNotInputs(RecordOptions const& options, std::string const& input_script, bool prints)
{
    std::filesystem::path const directory = options.directory.empty() ? std::filesystem::path(".") : std::filesystem::path(options.directory);
    std::vector<std::string> data_files;
    // A data file that is not found is left out, since there is nothing to overwrite. The name
    // found is kept in place of the one asked for, so that the comparisons and the message use it.
    for (char const* name : { "KESTOVA.KVX", "shade.ary" })
        if (auto const found = MatchFileName((directory / name).string()))
            data_files.push_back(*found);
    // The output's name, the option's and the file that it would overwrite: "" when none.
    auto const overwritten = [&](std::string const& option, std::optional<std::string> const& input) -> std::string {
        // The kind of file is told by looking for the matched name among data_files by its exact
        // text; a name that is not there is taken to be the input script.
        return input ? option + " is the same file as the " + (std::find(data_files.begin(), data_files.end(), *input) != data_files.end() ? "data file " : "input script ")
                + ShownName(*input) + " that the run reads; nothing was written"
                     : std::string();
    };
    std::vector<std::string> inputs = data_files;
    if (!input_script.empty())
        inputs.push_back(input_script);

    std::pair<char const*, std::optional<std::string> const*> const outputs[] = {
        { "--trace", &options.trace_path }, { "--gif", &options.gif_path }, { "--video", &options.video_path },
        { "--png", &options.png_path }
    };
    for (auto const& [name, path] : outputs) {
        if (!*path || **path == "-")
            continue;
        if (auto const line = overwritten(std::string(name) + " " + ShownName(**path), programs::SameFileAs(**path, inputs)); !line.empty())
            return line;
    }
    // Every frame picture that is there already, as the run may write any of them.
    if (options.frames_dir) {
        // With an error code, a folder that is not there yet gives an empty range instead of an
        // exception: it holds no picture to overwrite.
        std::error_code failure;
        for (auto const& entry : std::filesystem::directory_iterator(*options.frames_dir, failure)) {
            std::string const name = entry.path().filename().string();
            if (!IsFrameName(name))
                continue;
            std::string const shown = "--frames " + ShownName(entry.path().string());
            if (auto const line = overwritten(shown, programs::SameFileAs(entry.path().string(), inputs)); !line.empty())
                return line;
        }
    }
    bool const to_standard_output = prints || (options.trace_path && *options.trace_path == "-");
    if (to_standard_output)
        if (auto const line = overwritten("standard output", programs::StandardOutputIsOneOf(inputs)); !line.empty())
            return line;
    return {};
}

std::string CheckNotStandardOutput(char const* option, std::string const& path, std::string const& to_standard_output)
{
    if (to_standard_output.empty())
        return {};
    // A closed standard output is told when it is written; a file not there yet is not it.
    struct stat out {}, named {};
    // Device and inode together identify a file, so another spelling or a link is found too. After
    // `--gif a.gif > a.gif` the shell has already made a.gif, so both calls succeed and the
    // numbers agree. The order matters: `out` and `named` are compared only once both are filled.
    if (::fstat(STDOUT_FILENO, &out) != 0 || S_ISCHR(out.st_mode) || ::stat(path.c_str(), &named) != 0 || named.st_dev != out.st_dev
        || named.st_ino != out.st_ino)
        return {};
    return std::string(option) + " " + ShownName(path) + " is standard output, where " + to_standard_output + " writes; each output needs its own";
}

std::string CheckOutputsAreDistinct(RecordOptions const& options, std::string const& to_standard_output)
{
    std::vector<std::pair<char const*, std::string>> named;
    std::pair<char const*, std::optional<std::string> const*> const outputs[] = { { "--trace", &options.trace_path },
        { "--gif", &options.gif_path }, { "--video", &options.video_path }, { "--png", &options.png_path },
        { "--frames", &options.frames_dir } };
    // Only the trace takes "-" for standard output; any other output of that name is a file.
    for (auto const& [name, path] : outputs)
        if (*path && !(**path == "-" && path == &options.trace_path))
            named.emplace_back(name, **path);
    for (std::size_t i = 0; i < named.size(); ++i) {
        for (std::size_t j = i + 1; j < named.size(); ++j)
            if (programs::NameOneOutput(named[i].second, named[j].second))
                return std::string(named[i].first) + " and " + named[j].first + " name one file, " + ShownName(named[i].second)
                    + "; each output needs its own";
        if (auto line = CheckNotStandardOutput(named[i].first, named[i].second, to_standard_output); !line.empty())
            return line;
        // A file among the frame pictures would be replaced by one of them.
        std::filesystem::path const file(named[i].second);
        // With `--png frame-00007.png --frames .` the parent path is empty, so "." stands for it
        // and the folders match, whether or not the picture exists yet. The string_view makes the
        // test for --frames compare text; two plain pointers would compare addresses.
        if (options.frames_dir && named[i].first != std::string_view("--frames") && IsFrameName(file.filename().string())
            && programs::NameOneOutput(file.parent_path().empty() ? "." : file.parent_path().string(), *options.frames_dir))
            return std::string(named[i].first) + " " + ShownName(named[i].second) + " is one of the pictures that --frames writes; each output needs its own";
    }
    // Standard output opened by the shell onto a frame picture that is there already.
    if (options.frames_dir && !to_standard_output.empty()) {
        std::error_code failure;
        for (auto const& entry : std::filesystem::directory_iterator(*options.frames_dir, failure))
            if (IsFrameName(entry.path().filename().string()))
                if (auto line = CheckNotStandardOutput("--frames", entry.path().string(), to_standard_output); !line.empty())
                    return line;
    }
    return {};
}

std::string FitToRun(double from, std::optional<double>& to, double run_seconds, std::string& note)
{
    char text[160];
    // A start of 0 passes even for a run of no length. For a run of 12.5 s, --from 12.5 is
    // refused, as nothing would be left to record; `to` and `note` are then untouched.
    if (from > 0 && from >= run_seconds) {
        std::snprintf(text, sizeof text, "--from %g is past the end of the run (%.3f s)", from, run_seconds);
        return text;
    }
    // On a run of 12.5 s, --to 12.5 stays as it is, while --to 20 is cleared, leaving no end set.
    // `note` is written only in this case; otherwise the caller's text stays.
    if (to && *to > run_seconds) {
        std::snprintf(text, sizeof text, "--to %g is past the end of the run (%.3f s): recording to its end", *to, run_seconds);
        note = text;
        to.reset();
    }
    return {};
}

}
