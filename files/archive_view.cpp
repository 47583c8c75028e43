/*
 * Parses an image archive in stages. ReadDirectory walks the entries from byte 1 and collects
 * labels and record offsets; ReadRecord then checks one entry's record and fills in its storage
 * and size fields, which ReadPixels relies on to fetch the pixels. ReadArchive runs the first two
 * over the whole file. Bytes come through ArchiveBytes::at, whose span lasts only until the next
 * call, so each function takes what it needs from one span before asking for another.
 */
#include "kestova/files/archive_view.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "kestova/files/run_expand.h"
#include "kestova/files/shown_name.h"
#include "kestova/pages/image_block.h"

namespace kestova {

namespace {

// Low byte first: 34 12 (hex) gives 0x1234. The caller must have at + 1 inside the span, as
// nothing here checks it.
std::uint32_t le16(std::span<std::uint8_t const> b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::uint32_t le32(std::span<std::uint8_t const> b, std::size_t at)
{
    // The high half is unsigned before the shift, so a set top bit does not overflow a signed int.
    return le16(b, at) | le16(b, at + 2) << 16;
}

std::string image_name(std::size_t index) { return "image " + std::to_string(index + 1); }

// The output length of the stream's whole items up to `count`; "" when they reach exactly
// `count`, else what is wrong.
std::string check_stream(std::span<std::uint8_t const> stream, std::size_t count)
{
    // Two equal bytes open a run and a third gives its length; any other byte stands for itself.
    // With `count` 6, the stream 7 7 5 9 passes: five 7s, then one 9.
    std::size_t out = 0;
    std::size_t p = 0;
    while (out < count) {
        if (p >= stream.size())
            return "coded payload ends after " + std::to_string(out) + " of its " + std::to_string(count) + " bytes";
        std::size_t length = 1;
        if (p + 1 < stream.size() && stream[p + 1] == stream[p]) {
            if (p + 2 >= stream.size())
                return "coded payload ends inside a run";
            length = stream[p + 2];
            p += 3;
        } else {
            p += 1;
        }
        // `out` is below `count` here, so the subtraction cannot wrap. With `count` 6 and 4 bytes
        // out, a run of 3 is refused.
        if (length > count - out)
            return "coded payload has a run past its " + std::to_string(count) + " bytes";
        out += length;
    }
    return {};
}

}

Status ReadRecord(ArchiveBytes const& bytes, std::string const& file, std::size_t index, ArchiveRecord& r)
{
    auto fail = [&](std::string const& what) { return Status::Failure(AboutFile(file, image_name(index) + ": " + what)); };
    std::size_t const size = bytes.size();
    if (r.record_offset >= size)
        return fail("truncated archive: the record at " + std::to_string(r.record_offset) + " is past the end of the file ("
            + std::to_string(size) + " bytes)");
    if (std::size_t { r.record_offset } + 4 > size)
        return fail("truncated archive: the record at " + std::to_string(r.record_offset) + " is cut short");
    auto const read_fields = bytes.at(r.record_offset, 4);
    if (!read_fields)
        return Status::Failure(read_fields.error());
    auto const fields = *read_fields;
    std::uint32_t const stored = le16(fields, 0);
    // The stored length includes the two bytes of the word count, so 2 means an empty payload, and
    // the lower bound keeps `stored - 2u` below from wrapping.
    if (stored < 2 || stored > 65534)
        return fail("stored length " + std::to_string(stored) + " is outside 2..65534");
    // The length field does not count itself: a stored length of 10 at offset 100 needs bytes 100
    // to 111.
    if (std::size_t { r.record_offset } + 2 + stored > size)
        return fail("truncated archive: the record at " + std::to_string(r.record_offset) + " needs "
            + std::to_string(stored + 2) + " bytes, the file has " + std::to_string(size - r.record_offset));
    std::uint32_t const words = le16(fields, 2);
    if (words > 32767)
        return fail("expanded word count " + std::to_string(words) + " is over 32767");
    // Set before the payload is looked at, since coded() and block_bytes() work from these two
    // fields.
    r.stored_length = static_cast<std::uint16_t>(stored);
    r.expanded_words = static_cast<std::uint16_t>(words);

    auto const read_payload = bytes.at(r.record_offset + 4u, stored - 2u);
    if (!read_payload)
        return Status::Failure(read_payload.error());
    auto const payload = *read_payload;
    // Zeroed because a plain payload may be shorter than the header: with 3 bytes, the fourth is
    // the 0 that pads the block.
    std::array<std::uint8_t, kImageHeaderBytes> header {};
    if (r.coded()) {
        if (auto problem = check_stream(payload, r.block_bytes()); !problem.empty())
            return fail(problem);
        // Only the header: the expansion is written where it falls inside these 4 bytes.
        ExpandRuns(payload, header, r.block_bytes());
    } else {
        std::copy_n(payload.begin(), std::min(payload.size(), header.size()), header.begin());
    }
    if (r.block_bytes() < kImageHeaderBytes)
        return fail("too short for an image block (" + std::to_string(r.block_bytes()) + " bytes)");
    auto const dims = ReadImageSize(ConstByteLocation { header });
    r.width = dims.width;
    r.height = dims.height;
    // Widened before multiplying, so large sides do not overflow int. A 4x3 image needs 16 bytes;
    // spare bytes after the pixels are accepted.
    std::size_t const need = kImageHeaderBytes + std::size_t(r.width) * std::size_t(r.height);
    if (need > r.block_bytes())
        return fail(std::to_string(r.width) + "x" + std::to_string(r.height) + " pixels need " + std::to_string(need)
            + " bytes, the record holds " + std::to_string(r.block_bytes()));
    return {};
}

// stored_length includes the 2-byte word count, so rounding it up to even gives the padded size: a
// 5-byte payload has stored length 7 and yields 8, that is 5 + 1 + 2.
std::size_t ArchiveRecord::block_bytes() const
{
    // A plain record: the payload, a 0 byte if it is odd, then one 0 word.
    return coded() ? 2u * std::size_t { expanded_words } : (std::size_t { stored_length } + 1u) / 2u * 2u;
}

// Needs a record that ReadRecord has filled in: an entry straight from ReadDirectory has
// stored_length 0, and the subtraction below would wrap.
Result<std::vector<std::uint8_t>> ReadPixels(ArchiveBytes const& bytes, ArchiveRecord const& record)
{
    std::vector<std::uint8_t> block(record.block_bytes(), 0);
    auto const read_payload = bytes.at(record.record_offset + 4u, record.stored_length - 2u);
    if (!read_payload)
        return Result<std::vector<std::uint8_t>>::Failure(read_payload.error());
    auto const payload = *read_payload;
    if (record.coded())
        ExpandRuns(payload, block, block.size());
    else
        std::copy(payload.begin(), payload.end(), block.begin());
    auto const first = block.begin() + kImageHeaderBytes;
    return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(std::size_t(record.width) * std::size_t(record.height)));
}

Result<ArchiveDirectory> ReadDirectory(ArchiveBytes const& bytes, std::string const& file, std::size_t max_entries)
{
    if (bytes.size() == 0)
        return Result<ArchiveDirectory>::Failure(AboutFile(file, "empty file, not an image archive"));
    // Record offsets are 32-bit, and this bound also lets `p` be narrowed to entry_offset without
    // loss.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return Result<ArchiveDirectory>::Failure(AboutFile(file, "larger than 4 GiB, not an image archive"));

    ArchiveDirectory directory;
    auto& entries = directory.entries;
    // A problem comes back as a success that carries the entries read so far; ReadArchive turns it
    // into a failure.
    auto stop = [&](std::string const& what) {
        directory.problem = what;
        return directory;
    };
    std::size_t const size = bytes.size();
    std::size_t p = 1;
    // Shrinks to the lowest nonzero record offset as entries are read. A one-byte file never
    // enters the loop and gives an empty directory.
    std::size_t directory_end = size;
    while (p < directory_end && entries.size() < max_entries) {
        std::size_t const index = entries.size();
        auto const length_byte = bytes.at(p, 1);
        if (!length_byte)
            return Result<ArchiveDirectory>::Failure(length_byte.error());
        std::size_t const n = (*length_byte)[0];
        if (p + 1 + n + 4 > size) {
            // No entry so far has its record in the file, so their offsets ended nothing and the
            // directory ran to the end: what the file holds is no archive (a palette file, a
            // picture), or one cut inside its directory.
            bool const any_record
                = std::any_of(entries.begin(), entries.end(), [&](ArchiveRecord const& e) { return e.record_offset < size; });
            if (!entries.empty() && !any_record)
                return Result<ArchiveDirectory>::Failure(AboutFile(file, "not an image archive: its directory does not fit: entry "
                    + std::to_string(index + 1) + " at " + std::to_string(p) + " runs past the end of the file, and no entry "
                    "before it has its record inside the file (" + std::to_string(size) + " bytes)"));
            return stop("truncated archive: directory entry " + std::to_string(index + 1) + " at " + std::to_string(p)
                + " runs past the end of the file");
        }
        ArchiveRecord r;
        r.entry_offset = static_cast<std::uint32_t>(p);
        auto const read_fields = bytes.at(p + 1, n + 4);
        if (!read_fields)
            return Result<ArchiveDirectory>::Failure(read_fields.error());
        auto const fields = *read_fields;
        r.label.assign(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(n));
        r.record_offset = le32(fields, n);
        // Moved past the entry before the test below, so an offset into the entry itself is
        // refused too: an entry at 1 with a 3-byte label ends at 9, the lowest nonzero offset it
        // may hold.
        p += n + 5;
        // Offset 0 is what the library reads as any other record; it says nothing of where
        // the directory ends.
        if (r.record_offset != 0) {
            if (r.record_offset < p)
                return stop(image_name(index) + ": record offset " + std::to_string(r.record_offset) + " points into the directory");
            directory_end = std::min<std::size_t>(directory_end, r.record_offset);
        }
        entries.push_back(std::move(r));
    }
    // The loop tests only where an entry starts. With a record at 20, an entry at 18 with an empty
    // label ends at 23 and is caught here.
    if (p > directory_end)
        return stop("directory entry " + std::to_string(entries.size()) + " overlaps the record at " + std::to_string(directory_end));
    return directory;
}

Result<std::vector<ArchiveRecord>> ReadArchive(ArchiveBytes const& bytes, std::string const& file)
{
    auto directory = ReadDirectory(bytes, file);
    if (!directory)
        return Result<std::vector<ArchiveRecord>>::Failure(directory.error());
    if (!directory->problem.empty())
        return Result<std::vector<ArchiveRecord>>::Failure(AboutFile(file, directory->problem));
    auto& records = directory->entries;
    std::map<std::uint32_t, ArchiveRecord> checked; // by record offset
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        // Only storage and size are copied; the label and entry_offset stay the entry's own.
        if (auto seen = checked.find(r.record_offset); seen != checked.end()) {
            r.stored_length = seen->second.stored_length;
            r.expanded_words = seen->second.expanded_words;
            r.width = seen->second.width;
            r.height = seen->second.height;
            continue;
        }
        if (auto const read = ReadRecord(bytes, file, i, r); !read)
            return Result<std::vector<ArchiveRecord>>::Failure(read.error());
        checked.emplace(r.record_offset, r);
    }
    // `records` is a reference, so without the move the vector would be copied.
    return std::move(records);
}

}
