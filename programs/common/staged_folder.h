// Files of one folder that appear together, once all of them are written, or not at all.
//
// They are written into a hidden temporary folder inside the folder, which commit() empties
// by renaming each file to its name there. A rename replaces what has that name as an entry
// of the folder: a symbolic link is replaced, never followed, so no file outside the folder is
// written. Dropped uncommitted, or on SIGINT or SIGTERM (programs/common/temporary_files.h), the
// temporary folder goes with its files, and the folders that open() made are removed again. One
// left by a killed run is removed by the next run that stages files in the same folder.
#pragma once

#include <string>
#include <vector>

#include "programs/common/output_file.h"

namespace kestova::programs {

class StagedFolder {
public:
    StagedFolder() = default;
    ~StagedFolder();
    StagedFolder(StagedFolder const&) = delete;
    StagedFolder& operator=(StagedFolder const&) = delete;

    // Makes `folder` (an absolute path) and the folders up to it where missing, and the
    // temporary folder in it. False and error() when that fails or `folder` is no folder.
    bool open(std::string const& folder);

    // Where the file `name` is to be written, completely, before add(name).
    std::string writing_path(std::string const& name) const;
    void add(std::string const& name);

    // Renames every file added to its name in the folder, in the order added; with
    // Existing::Keep, only those whose name is free. False and error() on the first failure
    // (the files moved before it stay).
    bool commit(OutputFile::Existing existing = OutputFile::Existing::Replace);

    std::string const& error() const { return m_error; }

private:
    void discard();

    std::string m_folder;
    std::string m_staging; // empty when not open
    int m_lock { -1 }; // holds the temporary folder's lock while it is there
    std::vector<std::string> m_made; // folders that open() made, the deepest last
    std::vector<std::string> m_names;
    std::string m_error;
};

}
