/*
 * Collects a run's pictures for a golden test and compares its trace lines with a stored trace.
 * Open prepares whichever of the two jobs the options ask for, on_frame feeds both, and finish
 * writes the pictures file and then reports a difference, with a side-by-side PNG if wanted.
 */
#include "tools/showcase-record/golden_check.h"

#include "tools/common/output_file.h"
#include "kestova/files/shown_name.h"
#include "tools/showcase-record/png_writer.h"
#include "tools/showcase-record/trace_line.h"

namespace kestova::recorder {

namespace {


}

bool GoldenCheck::open(GoldenOptions options, std::string& error)
{
    m_options = std::move(options);
    if (!m_options.pictures_path.empty())
        m_pictures = std::make_unique<PictureFileWriter>();
    if (!m_options.compare_path.empty()) {
        m_comparison.emplace();
        if (!m_comparison->load(m_options.compare_path, error))
            return false;
    }
    return true;
}

void GoldenCheck::on_frame(platform::Frame const& frame)
{
    if (m_pictures)
        m_pictures->add(frame);
    // Once a picture is held, the tests before add() stop the comparison from taking further
    // frames, so m_differing stays the first frame that failed to match.
    if (m_comparison && !m_differing && !m_comparison->add(TraceLine(frame)))
        m_differing = Picture::Of(frame);
}

bool GoldenCheck::finish(std::string& difference, std::string& error)
{
    difference.clear();
    if (m_pictures) {
        tools::OutputFile file;
        std::string const& bytes = m_pictures->finish();
        if (!file.open(m_options.pictures_path) || !file.write(bytes) || !file.commit()) {
            error = "cannot write " + QuotedName(m_options.pictures_path) + ": " + file.error();
            return false;
        }
    }
    // A difference is a result, not an error: finish returns true and the caller has to look at
    // `difference`.
    if (!m_comparison || !m_comparison->first_difference())
        return true;
    difference = m_comparison->report();
    if (m_options.diff_png_path.empty())
        return true;
    // Either side may lack the frame: a black picture stands in for it.
    Picture expected {}, actual = m_differing.value_or(Picture {});
    std::string note;
    // Failing to read the stored picture does not fail the check; the reason is appended to the
    // difference line instead.
    if (!m_options.compare_pictures_path.empty() && !ReadPictureOfFrame(m_options.compare_pictures_path, *m_comparison->first_difference(), expected, note))
        note = "; " + note;
    else if (m_options.compare_pictures_path.empty())
        note = "; no pictures of the stored trace to show";
    tools::OutputFile file;
    std::string reason;
    if (!file.open(m_options.diff_png_path) || !WriteSideBySidePng(file, expected, actual, reason) || !file.commit()) {
        // The file's own error comes first; `reason` covers a failure in making the PNG.
        error = "cannot write " + QuotedName(m_options.diff_png_path) + ": " + (file.failed() ? file.error() : reason);
        return false;
    }
    difference += "; stored and run side by side in " + QuotedName(m_options.diff_png_path) + note;
    return true;
}

}
