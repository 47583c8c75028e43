#include "showcase/archive_report.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/open_failure.h"

namespace kestova::showcase {

namespace {

// Control bytes as \xHH, so that a folder's name cannot move the cursor or fake a line.
std::string Escaped(std::string const& text)
{
    static char const hex[] = "0123456789abcdef";
    std::string out;
    for (char const c : text) {
        auto const b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == '\\') {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}

void ReportArchiveNotOpened(std::string const& archive_name)
{
    static std::atomic<bool> reported { false };
    if (reported.exchange(true))
        return;
    std::error_code failure;
    auto const folder = std::filesystem::current_path(failure);
    std::string const reason = WhyFileDoesNotOpen(archive_name);
    std::fprintf(stderr, "%s: cannot open the archive %s in %s: it is %s\n", program_invocation_short_name, Escaped(archive_name).c_str(),
        failure ? "the current folder" : Escaped(folder.string()).c_str(), reason.empty() ? "not to be opened" : reason.c_str());
}

}
