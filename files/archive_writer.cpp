/*
 * Packs labelled image blocks into one byte vector: an unused byte, a directory of labels and
 * offsets, then the records in the same order. BuildArchive makes every record first, because the
 * directory's offsets depend on the finished sizes, and one image that cannot be stored fails the
 * whole archive. Numbers are written low byte first.
 */
#include "files/archive_writer.h"

#include "files/run_expand.h"

namespace kestova {

namespace {

constexpr std::size_t kMaxStoredLength = 65534;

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
    std::vector<std::uint8_t> plain;
    if (image.block.size() + 2 <= kMaxStoredLength) {
        // M counts the two bytes of V but not its own: a 10-byte block gets M = 12 and takes 14
        // bytes. V = 0 marks the payload as plain.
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
    // Zero words would read as the plain mark, so an empty block has no coded form; up to 32767
    // words, the expanded byte count fits 16 bits.
    if (words >= 1 && words <= 32767) {
        auto stream = RunCompress(bytes);
        if (stream.size() + 2 <= kMaxStoredLength) {
            put16(coded, stream.size() + 2);
            put16(coded, words);
            coded.insert(coded.end(), stream.begin(), stream.end());
        }
    }

    // Plain and Coded never fall back on the other form.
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

std::optional<std::vector<std::uint8_t>> BuildArchive(std::span<ArchiveImage const> images)
{
    std::vector<std::vector<std::uint8_t>> records;
    std::size_t directory = 0;
    for (auto const& image : images) {
        if (image.label.size() > 255)
            return std::nullopt;
        auto r = record(image);
        if (!r)
            return std::nullopt;
        records.push_back(std::move(*r));
        // Five bytes beside the label: its length byte and a 32-bit offset.
        directory += image.label.size() + 5;
    }

    std::vector<std::uint8_t> out;
    out.push_back(0); // never read
    // Offsets count from the archive's first byte: a single label "A" makes a 6-byte directory, so
    // its record starts at 7.
    std::size_t offset = 1 + directory;
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].label.size()));
        out.insert(out.end(), images[i].label.begin(), images[i].label.end());
        put32(out, offset);
        offset += records[i].size();
    }
    for (auto const& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

}
