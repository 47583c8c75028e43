// Test support for the archive reader: hand-built archive bytes, written to a temporary file
// and opened with FileOpen for the duration of one test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"

namespace kestova::testing {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& out, Bytes const& more) { out.insert(out.end(), more.begin(), more.end()); }

inline Bytes Le16(std::uint32_t v) { return { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8) }; }

inline Bytes Le32(std::uint32_t v)
{
    return { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24) };
}

// A directory entry: label length, label, record offset.
inline Bytes Entry(std::string const& label, std::uint32_t record_offset)
{
    Bytes out;
    out.reserve(label.size() + 5);
    out.push_back(static_cast<std::uint8_t>(label.size()));
    for (char c : label)
        out.push_back(static_cast<std::uint8_t>(c));
    Append(out, Le32(record_offset));
    return out;
}

// A record with its stored length M given explicitly (it may disagree with the payload).
inline Bytes RecordWithLength(std::uint32_t stored, std::uint16_t expanded_words, Bytes const& payload)
{
    Bytes out = Le16(stored);
    Append(out, Le16(expanded_words));
    Append(out, payload);
    return out;
}

// A well-formed record: M = payload + 2.
inline Bytes Record(std::uint16_t expanded_words, Bytes const& payload)
{
    return RecordWithLength(static_cast<std::uint32_t>(payload.size() + 2), expanded_words, payload);
}

// One-entry archive: byte 0, the entry, the record right after it.
inline Bytes SingleImageArchive(Bytes const& record, std::string const& label = "img")
{
    Bytes out { 0 };
    Append(out, Entry(label, static_cast<std::uint32_t>(1 + label.size() + 5)));
    Append(out, record);
    return out;
}

// An archive as the writer lays it out (the records right after the directory) with `filler`
// put between its directory and its first record, every record offset moved past it.
inline Bytes WithFillerAfterTheDirectory(Bytes const& archive, Bytes const& filler)
{
    auto le32 = [&](std::size_t at) {
        return std::uint32_t { archive[at] } | std::uint32_t { archive[at + 1] } << 8 | std::uint32_t { archive[at + 2] } << 16
            | std::uint32_t { archive[at + 3] } << 24;
    };
    Bytes out = archive;
    std::size_t const first_record = le32(2 + archive[1]);
    for (std::size_t p = 1; p < first_record; p += archive[p] + 5u) {
        std::size_t const field = p + 1 + archive[p];
        auto const moved = Le32(le32(field) + static_cast<std::uint32_t>(filler.size()));
        std::copy(moved.begin(), moved.end(), out.begin() + static_cast<std::ptrdiff_t>(field));
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(first_record), filler.begin(), filler.end());
    return out;
}

// Names parameterised cases by their `name` member.
struct CaseName {
    template <typename Info>
    std::string operator()(Info const& param_info) const { return param_info.param.name; }
};

// The bytes of an image array.
inline Bytes BytesOfWords(std::vector<std::uint16_t> const& words)
{
    Bytes out;
    for (auto w : words) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

class ArchiveFileTest : public ::testing::Test {
protected:
    ArchiveFileTest()
    {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (auto& c : test)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        m_path = std::filesystem::temp_directory_path() / ("kestova-archive-" + std::to_string(::getpid()) + "-" + test + ".kvx");
    }
    ~ArchiveFileTest() override
    {
        close();
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    // Writes `bytes` as the archive and opens it; returns the handle.
    std::uint16_t open(Bytes const& bytes)
    {
        close();
        {
            std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        auto text = m_path.string();
        Bytes name(text.begin(), text.end());
        name.push_back(0);
        std::uint32_t size = 0;
        FileOpen(ConstByteLocation { name }, m_handle, size);
        EXPECT_NE(m_handle, 0) << m_path;
        return m_handle;
    }

    void close()
    {
        if (m_handle)
            FileClose(m_handle);
        m_handle = 0;
    }

    // ReadImage of image `number` into a fresh array.
    Bytes read(std::uint16_t number) const
    {
        std::vector<std::uint16_t> image(2, 0xFFFF);
        ReadImage(image, m_handle, number);
        return BytesOfWords(image);
    }

    std::uint16_t handle() const { return m_handle; }

private:
    std::filesystem::path m_path;
    std::uint16_t m_handle = 0;
};

}
