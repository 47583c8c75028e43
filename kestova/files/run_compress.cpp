#include "kestova/files/run_expand.h"

namespace kestova {

std::vector<std::uint8_t> RunCompress(std::span<std::uint8_t const> bytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() / 2 + 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t const b = bytes[i];
        std::size_t length = 1;
        while (i + length < bytes.size() && bytes[i + length] == b && length < 255)
            ++length;
        // Two equal adjacent stream bytes always begin a run, so even a pair is coded as one.
        if (length >= 2) {
            out.insert(out.end(), { b, b, static_cast<std::uint8_t>(length) });
        } else {
            out.push_back(b);
        }
        i += length;
    }
    return out;
}

}
