#include "kestova/files/read_image.h"

#include "kestova/files/file_access.h"
#include "kestova/files/run_expand.h"
#include "kestova/pages/block_copy.h"

namespace kestova {

namespace {

// Reads `count` bytes at `position` into `value`'s low bytes (little-endian); bytes the file
// does not deliver stay 0.
template <typename T>
T read_le(std::uint16_t handle, std::uint32_t position, std::uint32_t count)
{
    std::uint8_t bytes[sizeof(T)] {};
    FileReadAt({ bytes, 0 }, handle, count, position);
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    return value;
}

}

void ReadImage(std::vector<std::uint16_t>& image, std::uint16_t const& handle_in, std::uint16_t const& number_in)
{
    // Inputs are read at the call, before the image array (which they may lie in) is touched.
    std::uint16_t const handle = handle_in;
    std::uint16_t const number = number_in;
    // The directory walk: entry k + 1 begins n + 5 bytes after entry k, n its label length.
    // Past the end of the file nothing is read: n stays 0 and the position stays put.
    std::uint32_t p = 1;
    for (std::uint32_t k = 0; k < number; ++k) {
        std::uint32_t const n = read_le<std::uint8_t>(handle, p, 1);
        std::uint32_t here = 0;
        FileTell(handle, here);
        p = here + n + 4;
    }
    // N = 0 names no entry (its field would lie before the file): R reads as 0. A record at
    // offset 0 is read like any other, over byte 0 and the directory.
    std::uint32_t const record = number == 0 ? 0 : read_le<std::uint32_t>(handle, p - 4, 4);

    image.clear();
    std::uint32_t const stored = read_le<std::uint16_t>(handle, record, 2);
    std::uint32_t payload_at = 0;
    FileTell(handle, payload_at);
    // Below 2 there is no room for V.
    if (stored < 2)
        return;

    // The M bytes after the stored length, then at least two 0 bytes.
    std::int32_t const words = (static_cast<std::int32_t>(stored) + 1) / 2;
    std::vector<std::uint16_t> working(static_cast<std::size_t>(words) + 1, 0);
    auto const working_bytes = BytesOf(working);
    FileReadAt({ working_bytes, 0 }, handle, stored, payload_at);

    std::uint16_t const expanded_words = working[0];
    std::size_t const payload_bytes = stored - 2;
    if (expanded_words != 0) {
        image.assign(expanded_words, 0);
        // The stream is exactly the payload; the whole 2V bytes are expanded, also for
        // V >= 32768 where a 16-bit count would wrap.
        ExpandRuns(working_bytes.subspan(2, payload_bytes), BytesOf(image), 2u * std::size_t { expanded_words });
    } else {
        image.assign(static_cast<std::size_t>(words), 0);
        std::uint16_t const copy_words = static_cast<std::uint16_t>(words - 1);
        CopyWords({ working_bytes, 2 }, { BytesOf(image), 0 }, copy_words);
    }
}

}
