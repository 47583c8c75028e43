#include "showcase/data_folder.h"

#include <filesystem>
#include <system_error>

namespace kestova::showcase {

std::string ShippedDataFolder()
{
    std::error_code failure;
    auto const program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        return "share/kestova";
    return (program.parent_path().parent_path() / "share" / "kestova").string();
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
