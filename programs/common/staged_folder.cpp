/*
 * Stages files in a subfolder of the destination and moves them in by rename, which works without
 * copying because both are normally on one file system. After open(), a caller writes to
 * writing_path(name) and calls add(name); commit() then renames what was added. discard() is the
 * cleanup shared by a failed or repeated open(), commit() and the destructor, and an empty
 * m_staging marks the object as not open.
 */
#include "programs/common/staged_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "programs/common/temporary_files.h"

namespace kestova::programs {

StagedFolder::~StagedFolder() { discard(); }

bool StagedFolder::open(std::string const& folder)
{
    discard();
    m_error.clear();
    m_names.clear();
    m_made.clear();
    m_folder = folder;
    // The missing folders on the way, outermost first.
    std::vector<std::filesystem::path> missing;
    // With only /x present, /x/a/b gives /x/a and then /x/a/b, the order mkdir needs. lstat makes
    // a dangling link count as present, so the walk stops there.
    for (std::filesystem::path p = std::filesystem::path(folder).lexically_normal(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0)
            break;
        missing.insert(missing.begin(), p);
    }
    for (auto const& p : missing) {
        if (::mkdir(p.c_str(), 0777) != 0 && errno != EEXIST) {
            m_error = std::strerror(errno);
            discard();
            return false;
        }
        m_made.push_back(p.string());
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_error = "not a folder";
        discard();
        return false;
    }
    // What a run writing files into this folder that was killed left (temporary_files.h).
    RemoveLeftovers(folder, kStagingPrefix, Leftover::Folder);
    m_staging = (std::filesystem::path(folder) / (std::string(kStagingPrefix) + "XXXXXX")).string();
    // Registered before the folder exists, so no signal can fall between its making and its
    // registration. The slot holds a pointer into m_staging, whose XXXXXX is then filled in place;
    // the string must not be reassigned or grow while registered.
    RegisterTemporaryFolder(m_staging.c_str());
    m_lock = MakeLockedTemporaryFolder(m_staging);
    if (m_lock < 0) {
        m_error = std::strerror(errno);
        UnregisterTemporaryFolder(m_staging.c_str());
        m_staging.clear();
        discard();
        return false;
    }
    return true;
}

std::string StagedFolder::writing_path(std::string const& name) const { return (std::filesystem::path(m_staging) / name).string(); }

void StagedFolder::add(std::string const& name) { m_names.push_back(name); }

bool StagedFolder::commit(OutputFile::Existing existing)
{
    if (m_staging.empty()) {
        m_error = "not open";
        return false;
    }
    for (auto const& name : m_names) {
        std::string const from = writing_path(name);
        std::string const to = (std::filesystem::path(m_folder) / name).string();
        bool moved = false;
        // RENAME_NOREPLACE tests and renames in one step. EEXIST counts as success: the staged
        // file stays behind and goes with the staging folder in discard().
        if (existing == OutputFile::Existing::Replace)
            moved = ::rename(from.c_str(), to.c_str()) == 0;
        else
            moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 || errno == EEXIST;
        if (!moved) {
            m_error = name + ": " + std::strerror(errno);
            break;
        }
    }
    m_names.clear();
    bool const ok = m_error.empty();
    // The folders made are kept now: they hold the files.
    m_made.clear();
    discard();
    return ok;
}

void StagedFolder::discard()
{
    if (!m_staging.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_staging, ignored);
        // Unregistered only after the removal, so a signal during it still has the folder cleaned
        // up.
        UnregisterTemporaryFolder(m_staging.c_str());
        m_staging.clear();
    }
    // Its lock goes with it, not before.
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    // Only folders left empty go: rmdir removes nothing else.
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        ::rmdir(it->c_str());
    m_made.clear();
}

}
