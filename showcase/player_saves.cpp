/*
 * Encodes a picture or clip in memory, writes it to a new file in one folder, and answers with a
 * sentence for the viewer either way. Both save methods encode first, so a failed encoding creates
 * no file, then pass the bytes to write_new, whose empty result means failure. CheckFolder is
 * static, so a folder can be tested before an object is made for it.
 */
#include "showcase/player_saves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kestova/images/gif/clip_gif.h"
#include "kestova/images/save_picture.h"

namespace kestova::showcase {

PlayerSaves::PlayerSaves(std::string folder)
{
    std::error_code failure;
    auto absolute = std::filesystem::absolute(folder.empty() ? "." : folder, failure);
    // An empty folder means the working directory: in /home it becomes "/home/.", then "/home/",
    // and loses its slash below. If no absolute path can be made, the folder stays as given.
    m_folder = failure ? folder : absolute.lexically_normal().string();
    if (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
}

std::string PlayerSaves::CheckFolder(std::string const& folder)
{
    struct stat info {};
    if (folder.empty())
        return "--save-dir needs a folder";
    if (stat(folder.c_str(), &info) != 0)
        return "--save-dir " + folder + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "--save-dir " + folder + ": not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "--save-dir " + folder + ": " + std::strerror(errno);
    return {};
}

std::string PlayerSaves::write_new(std::string const& file_name, std::span<std::uint8_t const> bytes, std::string& error) const
{
    // The name must hold a dot, else substr(dot) throws.
    auto const dot = file_name.rfind('.');
    std::string const stem = file_name.substr(0, dot), extension = file_name.substr(dot);
    for (int attempt = 1; attempt < 10000; ++attempt) {
        std::string const name = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + extension;
        std::string const path = m_folder + "/" + name;
        // O_EXCL makes the check and the creation one step, so a file that appears in between is
        // not overwritten.
        int const file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0) {
            if (errno == EEXIST)
                continue;
            error = std::strerror(errno);
            return {};
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            ssize_t const put = write(file, bytes.data() + written, bytes.size() - written);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // A write that returns 0 sets no errno, so a full disk is reported instead.
                error = std::strerror(put < 0 ? errno : ENOSPC);
                break;
            }
            written += static_cast<std::size_t>(put);
        }
        // Closing can report a late write error; an earlier error is kept, as it came first.
        if (close(file) != 0 && error.empty())
            error = std::strerror(errno);
        // This relies on error being empty on entry: an old message would delete a good file.
        if (!error.empty()) {
            // Only the file this save made goes: nothing that was there before.
            unlink(path.c_str());
            return {};
        }
        return name;
    }
    error = "every name is taken";
    return {};
}

std::string PlayerSaves::save_picture(platform::SavedPicture const& picture) const
{
    std::string const wanted = platform::SavedPictureName(picture);
    auto const png = EncodePicturePng(ConstByteLocation { std::span<std::uint8_t const>(picture.screen) }, picture.colors_vga6);
    std::string error = png ? "" : png.error();
    std::string const name = png ? write_new(wanted, *png, error) : "";
    if (name.empty())
        return wanted + " not saved in " + m_folder + ": " + error;
    return "saved " + name + " in " + m_folder;
}

std::string PlayerSaves::save_clip(platform::SavedClip const& clip) const
{
    std::string const wanted = platform::SavedClipName(clip);
    auto const gif = gif::EncodeClipGif(clip.frames);
    std::string error = gif ? "" : gif.error();
    std::string const name = gif ? write_new(wanted, *gif, error) : "";
    if (name.empty())
        return wanted + " not saved in " + m_folder + ": " + error;
    return "saved " + name + " in " + m_folder;
}

}
