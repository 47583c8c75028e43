#include "kestova/files/archive_view.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "kestova/files/file_access.h"
#include "kestova/files/run_expand.h"
#include "kestova/files/shown_name.h"
#include "kestova/pages/image_block.h"

namespace kestova {

namespace {

std::uint32_t le16(std::span<std::uint8_t const> b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::uint32_t le32(std::span<std::uint8_t const> b, std::size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

std::string image_name(std::size_t index) { return "image " + std::to_string(index + 1); }

// Why an image does not read: its record (`image`, from 1), the whole file or its directory,
// or no entry for it. `what` follows the file's name, and the image's for a record; a read
// that failed brings a whole message, which names the file itself.
struct Fault {
    enum class Kind { File, Record, Missing } kind = Kind::File;
    std::string what;
    std::uint64_t image = 0;
    bool whole = false;

    static Fault Read(std::string message) { return { Kind::File, std::move(message), 0, true }; }

    std::string message(std::string const& file) const
    {
        switch (kind) {
        case Kind::Record:
            return AboutFile(file, "image " + std::to_string(image) + ": " + what);
        case Kind::Missing:
            return AboutFile(file, "no image " + std::to_string(image) + " (" + what + ", numbered from 1)");
        case Kind::File:
            break;
        }
        return whole ? what : AboutFile(file, what);
    }
    bool same_reason(Fault const& other) const { return kind == other.kind && what == other.what && whole == other.whole; }
};

std::string count_of(std::size_t images) { return std::to_string(images) + (images == 1 ? " image" : " images"); }

// The output length of the stream's whole items up to `count`; "" when they reach exactly
// `count`, else what is wrong.
std::string check_stream(std::span<std::uint8_t const> stream, std::size_t count)
{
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
        if (length > count - out)
            return "coded payload has a run past its " + std::to_string(count) + " bytes";
        out += length;
    }
    return {};
}

}

namespace {

std::optional<Fault> check_record(ArchiveBytes const& bytes, std::size_t index, ArchiveRecord& r)
{
    auto fail = [&](std::string const& what) { return Fault { Fault::Kind::Record, what, index + 1 }; };
    std::size_t const size = bytes.size();
    if (r.record_offset >= size)
        return fail("truncated archive: the record at " + std::to_string(r.record_offset) + " is past the end of the file ("
            + std::to_string(size) + " bytes)");
    if (std::size_t { r.record_offset } + 4 > size)
        return fail("truncated archive: the record at " + std::to_string(r.record_offset) + " is cut short");
    auto const read_fields = bytes.at(r.record_offset, 4);
    if (!read_fields)
        return Fault::Read(read_fields.error());
    auto const fields = *read_fields;
    std::uint32_t const stored = le16(fields, 0);
    if (stored < 2 || stored > 65534)
        return fail("stored length " + std::to_string(stored) + " is outside 2..65534");
    if (std::size_t { r.record_offset } + 2 + stored > size)
        return fail("truncated archive: the record at " + std::to_string(r.record_offset) + " needs "
            + std::to_string(stored + 2) + " bytes, the file has " + std::to_string(size - r.record_offset));
    std::uint32_t const words = le16(fields, 2);
    if (words > 32767)
        return fail("expanded word count " + std::to_string(words) + " is over 32767");
    r.stored_length = static_cast<std::uint16_t>(stored);
    r.expanded_words = static_cast<std::uint16_t>(words);

    auto const read_payload = bytes.at(r.record_offset + 4u, stored - 2u);
    if (!read_payload)
        return Fault::Read(read_payload.error());
    auto const payload = *read_payload;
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
    std::size_t const need = kImageHeaderBytes + std::size_t(r.width) * std::size_t(r.height);
    if (need > r.block_bytes())
        return fail(std::to_string(r.width) + "x" + std::to_string(r.height) + " pixels need " + std::to_string(need)
            + " bytes, the record holds " + std::to_string(r.block_bytes()));
    return std::nullopt;
}

}

Status ReadRecord(ArchiveBytes const& bytes, std::string const& file, std::size_t index, ArchiveRecord& r)
{
    if (auto const fault = check_record(bytes, index, r))
        return Status::Failure(fault->message(file));
    return {};
}

std::size_t ArchiveRecord::block_bytes() const
{
    // A plain record: the payload, a 0 byte if it is odd, then one 0 word.
    return coded() ? 2u * std::size_t { expanded_words } : (std::size_t { stored_length } + 1u) / 2u * 2u;
}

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

namespace {

// The directory as ReadDirectory gives it; a whole-file fault in `fault` when there is none.
std::optional<ArchiveDirectory> read_directory(ArchiveBytes const& bytes, std::size_t max_entries, Fault& fault)
{
    auto refuse = [&](Fault f) {
        fault = std::move(f);
        return std::nullopt;
    };
    if (bytes.size() == 0)
        return refuse({ Fault::Kind::File, "empty file, not an image archive" });
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return refuse({ Fault::Kind::File, "larger than 4 GiB, not an image archive" });

    ArchiveDirectory directory;
    auto& entries = directory.entries;
    auto stop = [&](std::string const& what) {
        directory.problem = what;
        return directory;
    };
    std::size_t const size = bytes.size();
    std::size_t p = 1;
    // The lowest record offset inside the file so far, where the directory ends at the latest.
    std::size_t first_record = size;
    // Whether the bytes from p to the first record are all 0. Bytes from p to `zeros_until`
    // are known to be 0, and the one there is not when `zeros_until` is below the first record:
    // a long run of zero entries is looked at once.
    std::size_t zeros_until = 0;
    auto only_zeros_left = [&]() -> Result<bool> {
        std::size_t q = std::max(p, zeros_until);
        while (q < first_record) {
            std::size_t const chunk = std::min<std::size_t>(first_record - q, 4096);
            auto const read = bytes.at(q, chunk);
            if (!read)
                return Result<bool>::Failure(read.error());
            auto const nonzero = std::find_if(read->begin(), read->end(), [](std::uint8_t b) { return b != 0; });
            q += static_cast<std::size_t>(nonzero - read->begin());
            zeros_until = q;
            if (nonzero != read->end())
                return false;
        }
        return true;
    };
    while (p < first_record && entries.size() < max_entries) {
        std::size_t const index = entries.size();
        auto const length_byte = bytes.at(p, 1);
        if (!length_byte)
            return refuse(Fault::Read(length_byte.error()));
        std::size_t const n = (*length_byte)[0];
        bool const record_inside = first_record < size;
        // No room for the entry before the first record: what is left there is filler.
        if (record_inside && p + 1 + n + 4 > first_record) {
            directory.filler = first_record - p;
            break;
        }
        if (p + 1 + n + 4 > size) {
            // No entry so far has its record in the file, so their offsets ended nothing and the
            // directory ran to the end: what the file holds is no archive (a palette file, a
            // picture), or one cut inside its directory.
            bool const any_record
                = std::any_of(entries.begin(), entries.end(), [&](ArchiveRecord const& e) { return e.record_offset < size; });
            if (!entries.empty() && !any_record)
                return refuse({ Fault::Kind::File, "not an image archive: its directory does not fit: entry "
                    + std::to_string(index + 1) + " at " + std::to_string(p) + " runs past the end of the file, and no entry "
                    "before it has its record inside the file (" + std::to_string(size) + " bytes)" });
            return stop("truncated archive: directory entry " + std::to_string(index + 1) + " at " + std::to_string(p)
                + " runs past the end of the file");
        }
        ArchiveRecord r;
        r.entry_offset = static_cast<std::uint32_t>(p);
        auto const read_fields = bytes.at(p + 1, n + 4);
        if (!read_fields)
            return refuse(Fault::Read(read_fields.error()));
        auto const fields = *read_fields;
        r.label.assign(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(n));
        r.record_offset = le32(fields, n);
        // Zeros up to the first record, after entries with records of their own: padding, not
        // entries with empty labels and records at 0.
        if (record_inside && n == 0 && r.record_offset == 0) {
            auto const zeros = only_zeros_left();
            if (!zeros)
                return refuse(Fault::Read(zeros.error()));
            if (*zeros) {
                directory.filler = first_record - p;
                break;
            }
        }
        p += n + 5;
        // Offset 0 is what the library reads as any other record; it says nothing of where
        // the directory ends.
        if (r.record_offset != 0) {
            if (r.record_offset < p)
                return stop(image_name(index) + ": record offset " + std::to_string(r.record_offset) + " points into the directory");
            first_record = std::min<std::size_t>(first_record, r.record_offset);
        }
        entries.push_back(std::move(r));
    }
    return directory;
}

// Image `number` as FindImage finds it; the whole directory, read once for all images asked
// for, when the record lies past the end of the file.
std::optional<ArchiveRecord> find_image(ArchiveBytes const& bytes, std::uint64_t number, std::optional<std::optional<Fault>>& whole,
    Fault& fault)
{
    // Only the entries up to the one asked for and its record are read.
    std::size_t const wanted = number < 1 || number > std::numeric_limits<std::size_t>::max() ? std::numeric_limits<std::size_t>::max()
                                                                                               : static_cast<std::size_t>(number);
    auto directory = read_directory(bytes, wanted, fault);
    if (!directory)
        return std::nullopt;
    if (!directory->problem.empty() && number > directory->entries.size()) {
        fault = { Fault::Kind::File, directory->problem };
        return std::nullopt;
    }
    auto const count = directory->entries.size();
    if (number < 1 || number > count) {
        fault = { Fault::Kind::Missing, "the archive holds " + count_of(count), number };
        return std::nullopt;
    }
    auto& r = directory->entries[static_cast<std::size_t>(number - 1)];
    // A record past the end: an archive cut short, or a file that is no archive at all, which
    // the whole directory tells.
    if (r.record_offset >= bytes.size()) {
        if (!whole) {
            Fault f;
            whole = read_directory(bytes, std::numeric_limits<std::size_t>::max(), f) ? std::nullopt : std::optional<Fault>(f);
        }
        if (*whole) {
            fault = **whole;
            return std::nullopt;
        }
    }
    if (auto const bad = check_record(bytes, static_cast<std::size_t>(number - 1), r)) {
        fault = *bad;
        return std::nullopt;
    }
    return std::move(r);
}

}

Result<ArchiveDirectory> ReadDirectory(ArchiveBytes const& bytes, std::string const& file, std::size_t max_entries)
{
    Fault fault;
    if (auto directory = read_directory(bytes, max_entries, fault))
        return std::move(*directory);
    return Result<ArchiveDirectory>::Failure(fault.message(file));
}

Result<ArchiveRecord> FindImage(ArchiveBytes const& bytes, std::string const& file, std::uint64_t number)
{
    std::optional<std::optional<Fault>> whole;
    Fault fault;
    if (auto record = find_image(bytes, number, whole, fault))
        return std::move(*record);
    return Result<ArchiveRecord>::Failure(fault.message(file));
}

std::string ImagesNotRead(ArchiveBytes const& bytes, std::string const& file, std::size_t count)
{
    std::optional<std::optional<Fault>> whole;
    // The images that do not read, grouped by their reason, in the order the reasons come.
    std::vector<std::pair<Fault, std::vector<std::size_t>>> reasons;
    std::vector<std::size_t> failed;
    for (std::size_t number = 1; number <= count; ++number) {
        Fault fault;
        if (find_image(bytes, number, whole, fault))
            continue;
        failed.push_back(number);
        auto const same = std::find_if(reasons.begin(), reasons.end(), [&](auto const& reason) { return reason.first.same_reason(fault); });
        if (same != reasons.end())
            same->second.push_back(number);
        else
            reasons.push_back({ std::move(fault), { number } });
    }
    if (failed.empty())
        return {};
    auto numbers = [](std::vector<std::size_t> const& images) {
        std::string text = images.size() == 1 ? "image " : "images ";
        for (std::size_t i = 0; i < images.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::to_string(images[i]);
        return text;
    };
    // Each reason as kvx words it, without the file's name and, when it is the only one, the
    // image's.
    auto reason_text = [&](Fault const& fault, std::vector<std::size_t> const& images, bool alone) {
        if (fault.kind == Fault::Kind::File)
            return fault.what;
        return alone ? fault.what : numbers(images) + ": " + fault.what;
    };
    std::string why;
    for (std::size_t i = 0; i < reasons.size(); ++i)
        why += (i == 0 ? "" : "; ") + reason_text(reasons[i].first, reasons[i].second, reasons.size() == 1);
    return AboutFile(file, numbers(failed) + " did not read: " + why);
}

Result<std::span<std::uint8_t const>> ArchiveOnHandle::at(std::size_t offset, std::size_t count) const
{
    if (offset >= m_window_at && offset - m_window_at <= m_window.size() && count <= m_window.size() - (offset - m_window_at))
        return std::span<std::uint8_t const>(m_window).subspan(offset - m_window_at, count);
    // Directory entries are small and read in turn: one read serves many.
    std::size_t const want = std::max(count, std::min<std::size_t>(1 << 16, m_size - std::min(offset, m_size)));
    m_window.assign(want, 0);
    m_window_at = offset;
    std::size_t got = 0;
    while (got < want) {
        // A read takes a 16-bit count.
        std::uint32_t const part = static_cast<std::uint32_t>(std::min<std::size_t>(want - got, 1 << 15));
        std::uint32_t const position = static_cast<std::uint32_t>(offset + got);
        FileReadAt({ m_window, got }, m_handle, part, position);
        std::uint32_t after = 0;
        FileTell(m_handle, after);
        std::size_t const delivered = after > position ? std::min<std::size_t>(after - position, part) : 0;
        got += delivered;
        if (delivered < part)
            break;
    }
    if (got < count) {
        m_window.clear();
        return Result<std::span<std::uint8_t const>>::Failure(AboutFile(m_file, "cut short while it was read: it had "
            + std::to_string(m_size) + " bytes, and ends before byte " + std::to_string(offset + count)));
    }
    m_window.resize(got);
    return std::span<std::uint8_t const>(m_window).subspan(0, count);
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
    return std::move(records);
}

}
