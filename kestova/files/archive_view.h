// A strict reading of an image archive: where ReadImage (files/read_image.h) gives every
// malformed archive some defined result, this names what is wrong, for a program that tells a
// person why an archive of theirs does not read. Every failure is one line, "FILE: what", the
// file shown escaped (files/shown_name.h).
//
// The format has no entry count. Entries are found as ReadImage finds them, each right after
// the one before, from byte 1; the directory ends at the lowest record offset seen (the writer
// puts the records right after the directory), or where the bytes left before that record are
// filler: too few for a whole entry, or all 0. A record offset of 0 is read as the library
// reads it, over byte 0 and the directory, and does not end the directory.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kestova/images/result.h"

namespace kestova {

// Where the reader takes an archive's bytes from: memory, or a file read as it goes, so that a
// large archive is read only as far as the reader needs.
class ArchiveBytes {
public:
    virtual ~ArchiveBytes() = default;
    virtual std::size_t size() const = 0;
    // The `count` bytes at `offset`, which the caller has checked lie inside size(); valid
    // until the next call. A failure when the bytes cannot be had (a file cut short since its
    // size was taken).
    virtual Result<std::span<std::uint8_t const>> at(std::size_t offset, std::size_t count) const = 0;
};

class ArchiveInMemory final : public ArchiveBytes {
public:
    explicit ArchiveInMemory(std::span<std::uint8_t const> bytes)
        : m_bytes(bytes)
    {
    }
    std::size_t size() const override { return m_bytes.size(); }
    Result<std::span<std::uint8_t const>> at(std::size_t offset, std::size_t count) const override { return m_bytes.subspan(offset, count); }

private:
    std::span<std::uint8_t const> m_bytes;
};

struct ArchiveRecord {
    std::string label;                 // raw bytes
    std::uint32_t entry_offset = 0;    // where the directory entry begins
    std::uint32_t record_offset = 0;   // R
    std::uint16_t stored_length = 0;   // M: the bytes after the length field
    std::uint16_t expanded_words = 0;  // V; 0 = plain
    int width = 0;                     // pixels
    int height = 0;

    bool coded() const { return expanded_words != 0; }
    // Bytes of the image block as the library's reader gives them (padding included).
    std::size_t block_bytes() const;
};

struct ArchiveDirectory {
    // The entries read, in order: label and offsets only, their records not yet checked.
    std::vector<ArchiveRecord> entries;
    // Why the directory could not be read past `entries` ("" when it was): a truncated entry,
    // a record offset into the directory.
    std::string problem;
    // Bytes between the last entry and the first record that hold no entry (see above).
    std::size_t filler = 0;
};

// The directory up to its end or its first `max_entries` entries, whichever comes first, so
// that finding an image reads no entry after it. A failure only when the file cannot be an
// archive at all or cannot be read: empty, over 4 GiB, or a directory that runs past the end
// of the file with none of its entries' records inside it (a palette file or a picture read
// as an archive; an archive cut inside its directory says the same).
Result<ArchiveDirectory> ReadDirectory(ArchiveBytes const& bytes, std::string const& file,
    std::size_t max_entries = std::numeric_limits<std::size_t>::max());

// Checks the record of `entry`, image `index` (from 0), and fills in its storage and size.
// A failure "FILE: image N: what" when it is damaged: a truncated record, an offset
// outside the file, M outside 2..65534, V over 32767, a coded payload that does not expand to
// exactly 2V bytes, a block shorter than its header says.
Status ReadRecord(ArchiveBytes const& bytes, std::string const& file, std::size_t index, ArchiveRecord& entry);

// Every image of the archive, in directory order; a failure on the first problem of the
// directory or of any record. Entries that share a record are checked once, so a small file
// cannot make this slow.
Result<std::vector<ArchiveRecord>> ReadArchive(ArchiveBytes const& bytes, std::string const& file);
inline Result<std::vector<ArchiveRecord>> ReadArchive(std::span<std::uint8_t const> bytes, std::string const& file)
{
    return ReadArchive(ArchiveInMemory(bytes), file);
}

// Image `number` (from 1) where ReadImage finds it: entry `number` of the directory and its
// record, checked as ReadRecord checks it. Only the entries up to it and its record are read,
// so damage further on does not stop an image that is whole. Failures are kvx's lines: those
// of ReadDirectory and ReadRecord, and "FILE: no image N (the archive holds K images, numbered
// from 1)" when the directory ends before entry N.
Result<ArchiveRecord> FindImage(ArchiveBytes const& bytes, std::string const& file, std::uint64_t number);

// Images 1 to `count` as FindImage finds them: "" when every one reads, else one line that
// names those that do not and why, in FindImage's words: "FILE: images 1, 2, 5 did not read:
// WHAT" when they share their reason, else "FILE: images 2, 5 did not read: image 2: WHAT;
// image 5: WHAT".
std::string ImagesNotRead(ArchiveBytes const& bytes, std::string const& file, std::size_t count);

// The bytes of an archive open through `handle` (files/file_access.h), `size` bytes long as
// FileOpen gave it, read a window at a time. Reading moves the file's position, which
// ReadImage does not rely on. Failures name `file`.
class ArchiveOnHandle final : public ArchiveBytes {
public:
    ArchiveOnHandle(std::uint16_t handle, std::uint32_t size, std::string file)
        : m_handle(handle)
        , m_size(size)
        , m_file(std::move(file))
    {
    }
    std::size_t size() const override { return m_size; }
    Result<std::span<std::uint8_t const>> at(std::size_t offset, std::size_t count) const override;

private:
    std::uint16_t m_handle;
    std::size_t m_size;
    std::string m_file;
    mutable std::vector<std::uint8_t> m_window;
    mutable std::size_t m_window_at = 0;
};

// The pixels of a record that ReadArchive accepted from `bytes`: width x height bytes, row by
// row; a failure only when the bytes cannot be had.
Result<std::vector<std::uint8_t>> ReadPixels(ArchiveBytes const& bytes, ArchiveRecord const& record);
inline Result<std::vector<std::uint8_t>> ReadPixels(std::span<std::uint8_t const> bytes, ArchiveRecord const& record)
{
    return ReadPixels(ArchiveInMemory(bytes), record);
}

}
