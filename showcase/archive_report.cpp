#include "showcase/archive_report.h"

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
    if (reported.exchange(true))
        return;
    std::error_code failure;
    auto const folder = std::filesystem::current_path(failure);
    std::string const reason = WhyFileDoesNotOpen(archive_name);
    std::string const folder_name = failure ? "the current folder" : ShownName(folder.string());
    std::fprintf(stderr, "%s: cannot open the archive %s in %s: it is %s\n", program_invocation_short_name,
        ShownName(archive_name).c_str(), folder_name.c_str(), reason.empty() ? "not to be opened" : reason.c_str());
}

}
