/*
 * Saves a 320 x 200 picture as an indexed PNG: the pixels and the 6-bit colour table are turned
 * into PNG bytes in memory first, and only a finished result reaches replace_file. An encoding
 * failure therefore touches no file.
 */
#include "kestova/images/save_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestova/images/png_codec.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/platform/bios.h"
#include "kestova/platform/vga6_widening.h"

namespace kestova {

namespace {

std::string quoted(std::string const& path) { return "'" + path + "'"; }

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`.
Status replace_file(std::string const& path, std::span<std::uint8_t const> bytes)
{
    // In the same directory, so that the rename stays within one file system and swaps the file in
    // one step.
    std::string temp = path + ".XXXXXX";
    int const fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Status::Failure("cannot write " + quoted(path) + ": " + std::strerror(errno));
    // Takes the error by value, because close and unlink may change errno before the message is
    // made.
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Status::Failure("cannot write " + quoted(path) + ": " + std::strerror(error));
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `done`; an interrupted
        // call is simply repeated.
        ssize_t const n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is reported as a full disk, since retrying might never end.
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    // A new file gets the permissions any file created here would (mkstemp makes it 0600).
    mode_t const mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting it, hence the pair of calls above. A mask of 022 gives
    // 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0)
        return fail(errno);
    // Some file systems report a failed write only on close. `fail` is not used from here on, as
    // it would close the descriptor again.
    if (::close(fd) != 0) {
        int const error = errno;
        ::unlink(temp.c_str());
        return Status::Failure("cannot write " + quoted(path) + ": " + std::strerror(error));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        int const error = errno;
        ::unlink(temp.c_str());
        return Status::Failure("cannot write " + quoted(path) + ": " + std::strerror(error));
    }
    return {};
}

}

Result<std::vector<std::uint8_t>> EncodePicturePng(ConstByteLocation const& picture, platform::ColorTable const& colors_vga6)
{
    // Starts as all zeros, so a run shorter than the picture leaves the remaining pixels at colour
    // 0.
    std::vector<std::uint8_t> pixels(kPictureBytes, 0);
    auto const there = picture.run(kPictureBytes);
    std::copy(there.begin(), there.end(), pixels.begin());
    Rgb8Table table {};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = platform::WidenVga6(colors_vga6[i]);
    return EncodeIndexedPng(kWidth, kHeight, pixels, table, PngAspect::Display);
}

Status SavePng(std::string const& path, ConstByteLocation const& picture)
{
    platform::ColorTable colors {};
    // Fills `colors` through the location, with the table in force at the time of saving.
    GetPalette(ByteLocation { colors });
    auto const png = EncodePicturePng(picture, colors);
    if (!png)
        return Status::Failure("cannot write " + quoted(path) + ": " + png.error());
    return replace_file(path, *png);
}

Status SaveScreenPng(std::string const& path)
{
    return SavePng(path, ConstByteLocation { std::span<std::uint8_t const>(platform::Screen()) });
}

}
