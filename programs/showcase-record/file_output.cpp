/*
 * Opens and commits the output's one file, and turns a failure of either into a message that names
 * the path as it was given.
 */
#include "programs/showcase-record/file_output.h"

namespace kestova::recorder {

bool FileOutput::open(std::string& error) { return m_file.open(AbsolutePath(m_path)) || fail(m_file.error(), error); }

bool FileOutput::commit(programs::OutputFile::Existing existing, std::string& error)
{
    return m_file.commit(existing) || fail(m_file.error(), error);
}

bool FileOutput::fail(std::string const& reason, std::string& error) const
{
    error = "cannot write " + QuotedName(m_path) + ": " + reason;
    return false;
}

}
