/*
 * Checks the golden options' paths against the run's other files, then follows a run from open
 * through its frames to finish. Frames go to the pictures writer and, as trace lines, to the
 * comparison until the first one that differs, whose picture is kept. At the end the pictures file
 * is written first, then the difference is told and, if a path was given for it, drawn.
 */
#include "programs/showcase-record/golden_check.h"

#include "programs/common/output_file.h"
#include "programs/common/same_file.h"
#include "programs/showcase-record/arguments.h"
#include "kestova/files/shown_name.h"
#include "programs/showcase-record/png_writer.h"
#include "programs/showcase-record/trace_line.h"

namespace kestova::recorder {

GoldenPathCheck CheckGoldenPaths(GoldenOptions const& golden, RecordOptions const& options, std::string const& to_standard_output)
{
    std::vector<std::pair<char const*, std::string>> outputs;
    std::pair<char const*, std::optional<std::string> const*> const recorded[] = { { "--trace", &options.trace_path },
        { "--gif", &options.gif_path }, { "--video", &options.video_path }, { "--png", &options.png_path },
        { "--frames", &options.frames_dir } };
    // A trace path of "-" is left out, since it means standard output and not a file; for the
    // other options "-" counts as a name.
    for (auto const& [name, path] : recorded)
        if (*path && !(**path == "-" && path == &options.trace_path))
            outputs.emplace_back(name, **path);
    // Outputs from this index on are the golden ones. Each is compared with those before it, so
    // --pictures and --diff-png naming one file are caught too.
    std::size_t const first_golden = outputs.size();
    if (!golden.pictures_path.empty())
        outputs.emplace_back("--pictures", golden.pictures_path);
    if (!golden.diff_png_path.empty())
        outputs.emplace_back("--diff-png", golden.diff_png_path);

    GoldenPathCheck check;
    // The run's own outputs are told apart by CheckOutputsAreDistinct.
    for (std::size_t i = first_golden; i < outputs.size() && check.same_name.empty(); ++i) {
        check.same_name = CheckNotStandardOutput(outputs[i].first, outputs[i].second, to_standard_output);
        for (std::size_t j = 0; j < i && check.same_name.empty(); ++j)
            if (programs::NameOneOutput(outputs[j].second, outputs[i].second)) {
                check.same_name = std::string(outputs[j].first) + " and " + outputs[i].first + " name one file, " + QuotedName(outputs[i].second)
                    + "; each output needs its own";
                break;
            }
    }
    std::vector<std::string> inputs;
    for (std::string const& path : { golden.compare_path, golden.compare_pictures_path })
        if (!path.empty())
            inputs.push_back(path);
    // The recorded outputs are held against the inputs as well: --trace a.txt with --compare a.txt
    // is told as "the --compare trace".
    for (auto const& [name, path] : outputs)
        if (auto const same = programs::SameFileAs(path, inputs)) {
            char const* const what = *same == golden.compare_path ? "the --compare trace " : "the --compare-pictures ";
            check.overwrites_input = std::string(name) + " " + QuotedName(path) + " is the same file as " + what + QuotedName(*same)
                + " that the run reads; nothing was written";
            break;
        }
    return check;
}

bool GoldenCheck::open(GoldenOptions options, std::string& error)
{
    m_options = std::move(options);
    if (!m_options.compare_path.empty()) {
        m_comparison.emplace();
        if (!m_comparison->load(m_options.compare_path, error))
            return false;
    }
    // Opened before the run, so that a name that cannot be written fails at once and the run's
    // other outputs are not written; the difference picture appears only when there is one.
    auto open_output = [&](std::string const& path, std::unique_ptr<programs::OutputFile>& file) {
        // An empty path leaves the pointer null and is no error.
        if (path.empty())
            return true;
        file = std::make_unique<programs::OutputFile>();
        if (file->open(path))
            return true;
        error = "cannot write " + QuotedName(path) + ": " + file->error();
        return false;
    };
    if (!open_output(m_options.pictures_path, m_pictures_file) || !open_output(m_options.diff_png_path, m_diff_file))
        return false;
    if (m_pictures_file)
        m_pictures = std::make_unique<PictureFileWriter>();
    return true;
}

void GoldenCheck::on_frame(platform::Frame const& frame)
{
    if (m_pictures)
        m_pictures->add(frame);
    // Once m_differing is set, later frames are not compared, so it stays the picture of the first
    // one that differs.
    if (m_comparison && !m_differing && !m_comparison->add(TraceLine(frame)))
        m_differing = Picture::Of(frame);
}

bool GoldenCheck::finish(std::string& difference, std::string& error)
{
    difference.clear();
    // Done before the comparison is looked at, so a run that differs still gets its pictures file.
    if (m_pictures) {
        std::string const& bytes = m_pictures->finish();
        if (!m_pictures_file->write(bytes) || !m_pictures_file->commit()) {
            error = "cannot write " + QuotedName(m_options.pictures_path) + ": " + m_pictures_file->error();
            return false;
        }
    }
    if (!m_comparison || !m_comparison->first_difference())
        return true;
    difference = m_comparison->report();
    if (m_options.diff_png_path.empty())
        return true;
    // Either side may lack the frame: a black picture stands in for it.
    Picture expected {}, actual = m_differing.value_or(Picture {});
    std::string note;
    // A stored picture that cannot be read does not fail the check; the reason is added after the
    // path in the message.
    if (!m_options.compare_pictures_path.empty() && !ReadPictureOfFrame(m_options.compare_pictures_path, *m_comparison->first_difference(), expected, note))
        note = "; " + note;
    else if (m_options.compare_pictures_path.empty())
        note = "; no pictures of the stored trace to show";
    // Not null here: an empty path has returned above, and open made the file for any other.
    programs::OutputFile& file = *m_diff_file;
    std::string reason;
    if (!WriteSideBySidePng(file, expected, actual, reason) || !file.commit()) {
        // The file's own error is told if it has one, else the reason the PNG writer gave.
        error = "cannot write " + QuotedName(m_options.diff_png_path) + ": " + (file.failed() ? file.error() : reason);
        return false;
    }
    difference += "; stored and run side by side in " + QuotedName(m_options.diff_png_path) + note;
    return true;
}

}
