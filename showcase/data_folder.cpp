#include "showcase/data_folder.h"

#include <filesystem>
#include <system_error>

namespace kestova::showcase {

namespace {

namespace fs = std::filesystem;

// Whether `program` lies inside `tree`, by the names alone.
bool IsInside(fs::path const& program, fs::path const& tree)
{
    auto const relative = program.lexically_relative(tree);
    return !relative.empty() && *relative.begin() != "..";
}

}

std::string ShippedDataFolder()
{
    std::error_code failure;
    auto const program = fs::read_symlink("/proc/self/exe", failure);
    if (failure)
        return "share/kestova";
    auto const installed = program.parent_path().parent_path() / "share" / "kestova";
#if defined(KESTOVA_BUILD_TREE) && defined(KESTOVA_BUILD_DATA_DIR)
    // A program not installed yet plays the data files of the build it comes from.
    if (!fs::is_directory(installed, failure) && IsInside(program, KESTOVA_BUILD_TREE) && fs::is_directory(KESTOVA_BUILD_DATA_DIR, failure))
        return KESTOVA_BUILD_DATA_DIR;
#endif
    return installed.string();
}

bool EnterDataFolder(std::string const& folder, std::string& error)
{
    std::error_code failure;
    std::filesystem::current_path(folder, failure);
    if (failure) {
        error = "cannot enter data folder '" + folder + "': " + failure.message();
        return false;
    }
    return true;
}

}
