// The part that the outputs written to one file share: the file, opened before the run and put
// in place at the end, and messages that name it ("cannot write 'NAME': reason").
#pragma once

#include <string>

#include "programs/showcase-record/recording_output.h"

namespace kestova::recorder {

class FileOutput : public RecordingOutput {
public:
    bool commit(programs::OutputFile::Existing existing, std::string& error) override;

protected:
    explicit FileOutput(std::string path)
        : m_path(std::move(path))
    {
    }
    // Opens the file at the path (made absolute); false and `error` when it cannot be.
    bool open(std::string& error);
    // False, with `error` naming the file and saying `reason`.
    bool fail(std::string const& reason, std::string& error) const;

    std::string const& path() const { return m_path; }
    programs::OutputFile& file() { return m_file; }

private:
    std::string m_path;
    programs::OutputFile m_file;
};

}
