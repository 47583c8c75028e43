// An output file: written whole, and appearing under its name only when complete. The tools
// replace a file of that name; the showcase's saves never replace one (Replacing::Never).
//
// The path's symbolic links are followed to the final target, so a link stays a link; a link
// to a missing file is refused. A target that is a regular file, or missing, is written to a
// temporary file beside it, which commit() renames over it; dropped uncommitted, or on SIGINT
// or SIGTERM (programs/common/temporary_files.h), the temporary file is removed and the target is
// left as it was; one left by a killed run is removed by the next run that opens the same target. A replaced file keeps its permission bits (and, as root, its owner and
// group); other hard links to it keep the old contents. A target that exists and is anything
// else (a device, a FIFO, a terminal) cannot be replaced that way: it is opened and written in
// place, with no temporary file and no rename. So is a name of one of the process's own
// descriptors (/dev/stdout, /dev/fd/3), through that descriptor.
//
// A file that never replaces one takes the path as it stands (no link followed, nothing written
// in place): commit() gives it the path's name or, when anything has that name (also what
// appeared while it was written), the first free one after it (frame-002311-2.png).
//
// Writes are buffered; the first failure is kept, later writes are dropped, and commit() reports
// it. Error texts are the reason alone ("No space left on device"), for the caller to name the
// file in its own style.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kestova/images/byte_sink.h"

namespace kestova::programs {

class OutputFile final : public ByteSink {
public:
    OutputFile() = default;
    ~OutputFile() override;
    OutputFile(OutputFile const&) = delete;
    OutputFile& operator=(OutputFile const&) = delete;

    // Whether the file may take the place of one under its name.
    enum class Replacing { Allowed, Never };

    // False and error() when the target (or its temporary file) cannot be opened.
    bool open(std::string const& path, Replacing replacing = Replacing::Allowed);
    // Standard output, written in place and left open by commit().
    void open_standard_output();

    // False once any write has failed.
    bool write(void const* data, std::size_t size) override;
    bool write(std::string_view text) { return write(text.data(), text.size()); }

    // What commit() does to a file that exists under the target's name.
    enum class Existing { Replace, Keep };

    // Writes out what is buffered, closes, and renames a temporary file over the target. False
    // and error() if that or any earlier write failed; the target is then left as it was
    // (a target written in place keeps what reached it). With Existing::Keep a file that has
    // appeared under the target's name (also one that was there at open()) stays as it is and
    // the temporary file is dropped, without an error: what a failed run writes. A file opened
    // with Replacing::Never takes the first free name instead, whatever `existing` says; false
    // and error() when every name up to NAME-9999.EXT is taken.
    bool commit(Existing existing = Existing::Replace);

    bool failed() const { return !m_error.empty(); }
    std::string const& error() const override { return m_error; }
    // The file written in place, or the one the temporary file replaces: links resolved. Of a
    // file opened with Replacing::Never, the path it was opened with, and once committed the one
    // it took.
    std::string const& target() const { return m_target; }
    bool in_place() const { return m_temp.empty(); }
    // Where the bytes go (the temporary file, or the target written in place), for a writer
    // that must open the file by name; it is then committed like any other.
    std::string const& writing_path() const { return m_temp.empty() ? m_target : m_temp; }

private:
    bool flush();
    bool open_temporary(std::string const& folder, std::string const& name, struct stat const* replaced);
    bool move_into_place(Existing existing);
    bool move_to_free_name();
    void fail_with_errno();
    void discard();

    int m_fd { -1 };
    bool m_owns_fd { false };
    std::string m_target;
    std::string m_temp; // empty when writing in place
    bool m_never_replace { false };
    int m_lock { -1 }; // holds the temporary file's lock until its name is gone
    std::vector<char> m_buffer;
    std::string m_error;
};

}
