/*
 * Moves whole files between disk and memory for the readers and writers of the tool. ReadFileBytes
 * takes its descriptor from InputFile, which has already checked the size, then reads to the end
 * of the file. ReplaceFile passes its bytes through an OutputFile, where commit comes last.
 */
#include "programs/kvx/file_bytes.h"

#include <cerrno>
#include <unistd.h>

#include "programs/common/output_file.h"
#include "programs/kvx/failure.h"
#include "programs/kvx/input_file.h"

namespace kestova::kvx {

Result<std::vector<std::uint8_t>> ReadFileBytes(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    auto const file = InputFile::Open(path, max_bytes, kind);
    if (!file)
        return Failure::Passed(file.error());
    std::vector<std::uint8_t> bytes;
    // The size is only a hint here, as the file may have changed since the open; the loop trusts
    // what read returns.
    bytes.reserve(static_cast<std::size_t>(file->size()));
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t const got = ::read(file->fd(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failure(path, "cannot read: " + SystemReason());
        if (got == 0)
            break;
        // The file may grow while it is read: no more than the limit is taken.
        if (bytes.size() + static_cast<std::size_t>(got) > max_bytes)
            return Failure(path, "more than " + std::to_string(max_bytes) + " bytes; " + kind + " is at most that");
        // The check above keeps the vector from ever passing max_bytes.
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

Status ReplaceFile(std::string const& path, std::span<std::uint8_t const> bytes)
{
    programs::OutputFile out;
    if (!out.open(path) || !out.write(bytes.data(), bytes.size()) || !out.commit())
        return Failure(path, "cannot write: " + out.error());
    return {};
}

}
