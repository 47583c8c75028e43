// Where a writer of a file format sends its bytes: a file (OutputFile), or memory, so that the
// writer and its tests share one path and the tests need no file.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestova {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False once any write has failed; the reason is error().
    virtual bool write(void const* data, std::size_t size) = 0;
    // Why a write failed ("No space left on device"); "" when none has.
    virtual std::string const& error() const = 0;
};

// Keeps every byte written; writes fail only when `limit` bytes would be passed, as a full
// disk would.
class MemorySink final : public ByteSink {
public:
    explicit MemorySink(std::size_t limit = SIZE_MAX)
        : m_limit(limit)
    {
    }
    bool write(void const* data, std::size_t size) override
    {
        if (!m_error.empty())
            return false;
        if (size > m_limit - m_bytes.size()) {
            m_error = "No space left on device";
            return false;
        }
        auto const* bytes = static_cast<std::uint8_t const*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return true;
    }
    std::string const& error() const override { return m_error; }
    std::vector<std::uint8_t> const& bytes() const { return m_bytes; }

private:
    std::size_t m_limit;
    std::vector<std::uint8_t> m_bytes;
    std::string m_error;
};

}
