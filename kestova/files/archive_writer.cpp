/*
 * Turns a list of labelled image blocks into the bytes of one archive: a leading byte, the
 * directory, then the records in the same order. Each block is first encoded as a record, since
 * the directory comes first yet holds offsets that depend on the size of every earlier record. The
 * offsets are then computed from the sizes alone, and only after that is any output written. One
 * image that cannot be stored makes the whole build return nothing.
 */
#include "kestova/files/archive_writer.h"

#include "kestova/files/archive_writer_p.h"

#include "kestova/files/run_expand.h"

namespace kestova {

namespace {

constexpr std::size_t kMaxStoredLength = 65534;

// Low byte first; bits above 16 are dropped silently, so callers check the range beforehand.
void put16(std::vector<std::uint8_t>& out, std::size_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::size_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, (v >> 16) & 0xFFFF);
}

// A record: stored length M, expanded word count V, payload.
std::optional<std::vector<std::uint8_t>> record(ArchiveImage const& image)
{
    // Left empty, this or the coded buffer means that form cannot hold the block.
    std::vector<std::uint8_t> plain;
    // M counts the two bytes of V as well, so a 3-byte block gives M = 5 and a 7-byte record.
    if (image.block.size() + 2 <= kMaxStoredLength) {
        put16(plain, image.block.size() + 2);
        put16(plain, 0);
        plain.insert(plain.end(), image.block.begin(), image.block.end());
    }

    // A coded record expands to whole words: an odd block gets one 0 byte more.
    std::vector<std::uint8_t> coded;
    auto bytes = image.block;
    if (bytes.size() % 2)
        bytes.push_back(0);
    std::size_t const words = bytes.size() / 2;
    // V = 0 marks a plain record, so an empty block has no coded form. Blocks of 65533 or 65534
    // bytes fit only here.
    if (words >= 1 && words <= 32767) {
        auto stream = RunCompress(bytes);
        if (stream.size() + 2 <= kMaxStoredLength) {
            put16(coded, stream.size() + 2);
            put16(coded, words);
            coded.insert(coded.end(), stream.begin(), stream.end());
        }
    }

    switch (image.storage) {
    case RecordStorage::Plain:
        return plain.empty() ? std::nullopt : std::optional(plain);
    case RecordStorage::Coded:
        return coded.empty() ? std::nullopt : std::optional(coded);
    case RecordStorage::Smaller:
        break;
    }
    if (plain.empty() && coded.empty())
        return std::nullopt;
    if (plain.empty())
        return coded;
    if (coded.empty() || plain.size() <= coded.size())
        return plain;
    return coded;
}

}

namespace detail {

std::optional<std::vector<std::uint32_t>> RecordOffsets(std::span<std::size_t const> label_sizes, std::span<std::size_t const> record_sizes)
{
    std::uint64_t offset = 1;
    // An entry is a length byte, the label and a 4-byte offset: labels of 3 and 0 bytes put the
    // first record at 1 + 8 + 5 = 14.
    for (std::size_t const label : label_sizes)
        offset += label + 5;
    std::vector<std::uint32_t> offsets;
    offsets.reserve(record_sizes.size());
    for (std::size_t const size : record_sizes) {
        offsets.push_back(static_cast<std::uint32_t>(offset));
        offset += size;
        if (offset > kMaxArchiveBytes)
            return std::nullopt;
    }
    // With no records the loop never checks the limit.
    if (offset > kMaxArchiveBytes)
        return std::nullopt;
    return offsets;
}

}

std::optional<std::vector<std::uint8_t>> BuildArchive(std::span<ArchiveImage const> images)
{
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::size_t> label_sizes, record_sizes;
    for (auto const& image : images) {
        if (image.label.size() > 255)
            return std::nullopt;
        auto r = record(image);
        if (!r)
            return std::nullopt;
        label_sizes.push_back(image.label.size());
        record_sizes.push_back(r->size());
        records.push_back(std::move(*r));
    }
    auto const offsets = detail::RecordOffsets(label_sizes, record_sizes);
    if (!offsets)
        return std::nullopt;

    std::vector<std::uint8_t> out;
    out.push_back(0); // never read
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].label.size()));
        out.insert(out.end(), images[i].label.begin(), images[i].label.end());
        put32(out, (*offsets)[i]);
    }
    for (auto const& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

}
