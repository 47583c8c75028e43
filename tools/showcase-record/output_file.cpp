/*
 * Keeps the two paths and the final rename; whoever owns the object creates and fills the
 * temporary file before commit().
 */
#include "tools/showcase-record/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestova::recorder {

OutputFile::OutputFile(std::string path)
    : m_path(std::move(path))
    , m_temp_path(m_path + ".tmp" + std::to_string(::getpid()))
{
}

OutputFile::~OutputFile()
{
    if (!m_committed)
        std::remove(m_temp_path.c_str());
}

bool OutputFile::commit(std::string& error)
{
    // Some writers create their file for the owner only; give it the usual permissions.
    mode_t const mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_temp_path.c_str(), 0666 & ~mask);
    // Both names share a directory and so a file system, which lets rename replace the target in
    // one step.
    if (std::rename(m_temp_path.c_str(), m_path.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    m_committed = true;
    return true;
}

}
