/*
 * Walks the nested elements of a finished WebM file down to the placeholder in its last frame,
 * then overwrites it in place with a duration. PlanLastBlockDuration() only reads, through the
 * callback it is given, and returns the bytes to write; SettleLastBlockDuration() supplies that
 * callback from a file stream and applies the result. Any element that is malformed or overruns
 * its parent stops the search, so nothing is written unless the whole path to the placeholder was
 * readable.
 */
#include "programs/showcase-record/webm_last_block.h"

#include <array>
#include <fstream>

namespace kestova::recorder {

namespace {

constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint32_t kBlockGroup = 0xA0;
constexpr std::uint32_t kBlockAdditions = 0x75A1;
constexpr std::uint8_t kBlockDuration = 0x9B;
constexpr std::uint8_t kVoid = 0xEC;

struct Element {
    std::uint32_t id = 0;
    std::uint64_t start = 0, body = 0, end = 0; // offsets: the element, its contents, past it
};

// The element at `at`, which must end by `limit`. Ids take 1 to 4 bytes, sizes 1 to 8; an
// element of unknown size is not one this file has.
std::optional<Element> ReadElement(ReadAt const& read, std::uint64_t at, std::uint64_t limit)
{
    std::array<std::uint8_t, 12> head {};
    std::uint64_t const available = limit > at ? limit - at : 0;
    if (available < 2)
        return std::nullopt;
    // Twelve bytes hold the longest header, a 4-byte id and an 8-byte size; near the limit fewer
    // are asked for, so a short last element can still be read.
    std::size_t const want = std::size_t(std::min<std::uint64_t>(available, head.size()));
    if (!read(at, std::span(head).first(want)))
        return std::nullopt;
    // The leading zero bits of the first byte, plus one, give the length: 0xA0 gives 1, 0x1F gives
    // 4. A zero byte gives 9, which both callers refuse.
    auto length_of = [](std::uint8_t first) {
        std::size_t n = 1;
        while (n <= 8 && !(first & (0x80u >> (n - 1))))
            ++n;
        return n;
    };
    std::size_t const id_bytes = length_of(head[0]);
    if (id_bytes > 4 || id_bytes + 1 > want)
        return std::nullopt;
    std::size_t const size_bytes = length_of(head[id_bytes]);
    if (size_bytes > 8 || id_bytes + size_bytes > want)
        return std::nullopt;
    Element element;
    for (std::size_t i = 0; i < id_bytes; ++i)
        element.id = element.id << 8 | head[i];
    // Unlike the id, the size drops its length marker: 0x42 0x10 is two bytes long and means
    // 0x210, or 528. All value bits set means an unknown size.
    std::uint64_t size = head[id_bytes] & (0xFFu >> size_bytes);
    bool unknown = size == (0xFFu >> size_bytes);
    for (std::size_t i = 1; i < size_bytes; ++i) {
        size = size << 8 | head[id_bytes + i];
        unknown = unknown && head[id_bytes + i] == 0xFF;
    }
    element.start = at;
    element.body = at + id_bytes + size_bytes;
    // The header fits within the limit by now, so the subtraction cannot wrap, and comparing this
    // way avoids overflow in body + size.
    if (unknown || size > limit - element.body)
        return std::nullopt;
    element.end = element.body + size;
    return element;
}

// The last child of `parent` with the id `id` (any id when 0), or nothing if the children do
// not fill the parent exactly.
std::optional<Element> LastChild(ReadAt const& read, Element const& parent, std::uint32_t id)
{
    std::optional<Element> found;
    for (std::uint64_t at = parent.body; at < parent.end;) {
        std::optional<Element> const child = ReadElement(read, at, parent.end);
        if (!child)
            return std::nullopt;
        if (id == 0 || child->id == id)
            found = child;
        at = child->end;
    }
    return found;
}

}

std::optional<BlockDurationEdit> PlanLastBlockDuration(ReadAt const& read, std::uint64_t size, std::uint64_t duration)
{
    // The whole file stands in as a parent element, so its top-level elements are read as
    // children.
    std::optional<Element> const segment = LastChild(read, Element { 0, 0, 0, size }, kSegment);
    if (!segment)
        return std::nullopt;
    std::optional<Element> const cluster = LastChild(read, *segment, kCluster);
    if (!cluster)
        return std::nullopt;
    // Asked for with any id, so that a cluster ending in something other than a block group is
    // refused rather than an earlier group being edited.
    std::optional<Element> const group = LastChild(read, *cluster, 0);
    if (!group || group->id != kBlockGroup)
        return std::nullopt;
    std::optional<Element> const additions = LastChild(read, *group, kBlockAdditions);
    if (!additions)
        return std::nullopt;

    // The length in as few bytes as it takes, then a void element over the rest; a void takes
    // two bytes at least, so one byte left over goes to the length instead.
    std::uint64_t const room = additions->end - additions->start;
    // For a duration of 500 (two bytes), the element takes 4. A room of 10 leaves 6 for the void:
    // 2 of header and 4 zeros. A room of 5 would leave 1, so the value grows to three bytes.
    std::size_t value_bytes = 1;
    while (value_bytes < 8 && (duration >> (8 * value_bytes)) != 0)
        ++value_bytes;
    if (room == 2 + value_bytes + 1 && value_bytes < 8)
        ++value_bytes;
    std::uint64_t const rest = room - std::min<std::uint64_t>(room, 2 + value_bytes);
    // The void's size has to fit in one byte, where 127 would mean unknown, hence at most 126
    // after its two-byte header. A rest of 1 remains only when the value already has eight bytes.
    if (room < 2 + value_bytes || rest == 1 || rest > 2 + 126)
        return std::nullopt;
    BlockDurationEdit edit;
    edit.at = additions->start;
    edit.bytes = { kBlockDuration, std::uint8_t(0x80 | value_bytes) };
    for (std::size_t i = value_bytes; i-- > 0;)
        edit.bytes.push_back(std::uint8_t(duration >> (8 * i)));
    if (rest > 0) {
        edit.bytes.push_back(kVoid);
        edit.bytes.push_back(std::uint8_t(0x80 | (rest - 2)));
        edit.bytes.resize(std::size_t(room), 0);
    }
    return edit;
}

std::string SettleLastBlockDuration(std::string const& path, std::uint64_t duration)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return "cannot open it again to write the last frame's length";
    file.seekg(0, std::ios::end);
    std::uint64_t const size = std::uint64_t(file.tellg());
    ReadAt const read = [&file, size](std::uint64_t at, std::span<std::uint8_t> into) {
        // Checked before reading, because a read past the end would set the stream's fail state
        // and make the later reads and the write fail too.
        if (at > size || into.size() > size - at)
            return false;
        file.seekg(std::streamoff(at));
        return bool(file.read(reinterpret_cast<char*>(into.data()), std::streamsize(into.size())));
    };
    std::optional<BlockDurationEdit> const edit = PlanLastBlockDuration(read, size, duration);
    if (!edit)
        return "the last frame has no room for its length";
    file.seekp(std::streamoff(edit->at));
    file.write(reinterpret_cast<char const*>(edit->bytes.data()), std::streamsize(edit->bytes.size()));
    // Flushed before the check, so that a failure to write out buffered bytes is reported instead
    // of being lost when the stream closes.
    file.flush();
    if (!file)
        return "cannot write the last frame's length";
    return {};
}

}
