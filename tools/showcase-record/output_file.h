// A file that appears under its name only once it is complete: written to a temporary file in
// the same directory and renamed over the target by commit(). Dropped uncommitted, the
// temporary file is removed and the target is left as it was.
#pragma once

#include <string>

namespace kestova::recorder {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(OutputFile const&) = delete;
    OutputFile& operator=(OutputFile const&) = delete;

    std::string const& path() const { return m_path; }
    // Where to write until commit().
    std::string const& temp_path() const { return m_temp_path; }

    // Renames the temporary file to the target. On failure, `error` says why.
    bool commit(std::string& error);

private:
    std::string m_path;
    std::string m_temp_path;
    bool m_committed { false };
};

}
