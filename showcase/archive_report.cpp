/*
 * Puts into words why the archive, or images in it, cannot be used. The two Report functions print
 * to stderr, each behind its own flag that lets one call per process through, while the other two
 * return their text to the caller, empty when nothing is wrong.
 */
#include "showcase/archive_report.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kestova/files/open_failure.h"
#include "kestova/files/shown_name.h"

namespace kestova::showcase {

void ReportArchiveNotOpened(std::string const& archive_name)
{
    static std::atomic<bool> reported { false };
    // exchange() returns the old value, so even of two simultaneous calls just one sees false and
    // prints.
    if (reported.exchange(true))
        return;
    // With an error code, a current folder that cannot be found gives the general wording below
    // instead of an exception.
    std::error_code failure;
    auto const folder = std::filesystem::current_path(failure);
    std::string const reason = WhyFileDoesNotOpen(archive_name);
    std::string const folder_name = failure ? "the current folder" : ShownName(folder.string());
    std::fprintf(stderr, "%s: cannot open the archive %s in %s: it is %s\n", program_invocation_short_name,
        ShownName(archive_name).c_str(), folder_name.c_str(), reason.empty() ? "not to be opened" : reason.c_str());
#ifndef __EMSCRIPTEN__
    // Started in the wrong folder, most likely: a person at a terminal is told where else to
    // look. Output that a program reads keeps its one line.
    if (reason == "missing" && ::isatty(STDERR_FILENO))
        std::fprintf(stderr, "%s: hint: -C FOLDER names the folder that holds KESTOVA.KVX and shade.ary; --shipped plays those that came with %s\n",
            program_invocation_short_name, program_invocation_short_name);
#endif
}

}

namespace kestova::showcase {

namespace {

// The script reads images 1 to 6 (asset_loading.cpp).
constexpr std::size_t kImagesRead = 6;

}

std::string ImagesNotRead(ArchiveBytes const& archive) { return kestova::ImagesNotRead(archive, "KESTOVA.KVX", kImagesRead); }

std::string FirstImageNotRead(ArchiveBytes const& archive)
{
    // Numbers start at 1 and the first failure ends the search: if image 3 does not read, 4 to 6
    // are not tried.
    for (std::size_t number = 1; number <= kImagesRead; ++number)
        if (auto const found = FindImage(archive, "KESTOVA.KVX", number); !found)
            return found.error();
    return {};
}

void ReportImagesNotRead(std::uint16_t handle, std::uint32_t size)
{
    static std::atomic<bool> reported { false };
    // The flag is set before the archive is examined, so a first call that finds no problem also
    // silences later ones.
    if (reported.exchange(true))
        return;
    std::string const problem = ImagesNotRead(ArchiveOnHandle(handle, size, "KESTOVA.KVX"));
    if (!problem.empty())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, problem.c_str());
}

}
