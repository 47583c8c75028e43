/*
 * Saves pictures and clips into one folder and puts the outcome of each into words. A picture is
 * encoded and written in one call, while a clip goes through a ClipFile that the player feeds
 * frame by frame and then finishes. Both ways end in told(), which hands the notice to the
 * callback and returns it to the player.
 */
#include "programs/showcase/player_saves.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kestova/player/saves/clip_gif.h"
#include "kestova/images/save_picture.h"
#include "programs/common/output_file.h"

namespace kestova::showcase {

namespace {

using programs::OutputFile;

// The name `file` took in the folder, or "" when it was not saved.
std::string Keep(OutputFile& file) { return file.commit() ? std::filesystem::path(file.target()).filename().string() : std::string(); }

}

PlayerSaves::PlayerSaves(std::string folder, Tell tell)
    : m_tell(std::move(tell))
{
    std::error_code failure;
    auto absolute = std::filesystem::absolute(folder.empty() ? "." : folder, failure);
    m_folder = failure ? folder : absolute.lexically_normal().string();
    // Normalising "/data/." gives "/data/", so the slash goes before names are joined on; the root
    // "/" keeps its own.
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
    // Making a file in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "--save-dir " + folder + ": " + std::strerror(errno);
    return {};
}

// An empty `name` is what marks a failure; `error` is ignored otherwise.
std::string PlayerSaves::told(std::string const& wanted, std::string const& name, std::string const& error) const
{
    std::string const notice = name.empty() ? wanted + " not saved in " + m_folder + ": " + error : "saved " + name + " in " + m_folder;
    if (m_tell)
        m_tell(notice);
    return notice;
}

std::string PlayerSaves::save_picture(player::SavedPicture const& picture) const
{
    std::string const wanted = player::SavedPictureName(picture);
    auto const png = EncodePicturePng(ConstByteLocation { std::span<std::uint8_t const>(picture.screen) }, picture.colors_vga6);
    if (!png)
        return told(wanted, "", png.error());
    OutputFile file;
    if (file.open(m_folder + "/" + wanted, OutputFile::Replacing::Never))
        file.write(png->data(), png->size());
    // Kept as a statement of its own: the order in which arguments are evaluated is unspecified,
    // and file.error() must be read after the commit.
    std::string const name = Keep(file);
    return told(wanted, name, file.error());
}

// Each frame of the second pass goes to the file as it comes.
class PlayerSaves::ClipFile final : public player::ClipWriter {
public:
    ClipFile(PlayerSaves const& saves, std::string wanted)
        : m_saves(saves)
        , m_wanted(std::move(wanted))
        , m_gif(m_file)
    {
        m_file.open(saves.m_folder + "/" + m_wanted, OutputFile::Replacing::Never);
    }

    int passes() const override { return player::ClipGif::kPasses; }
    // Once the file has an error the encoder is no longer called, and false goes back to the
    // player.
    bool frame(int pass, player::SavedFrame const& frame) override { return m_file.error().empty() && m_gif.frame(pass, frame); }
    std::string finish() override
    {
        // A hidden file that could not be made tells why first: no frame went anywhere.
        std::string error = m_file.error();
        std::string name;
        // The commit is reached only when the encoder finished well; otherwise `name` stays empty
        // and told() reports the failure.
        if (error.empty() && m_gif.finish(error)) {
            name = Keep(m_file);
            error = m_file.error();
        }
        return m_saves.told(m_wanted, name, error);
    }

private:
    // A reference, so the PlayerSaves must outlive each writer it hands out.
    PlayerSaves const& m_saves;
    std::string m_wanted;
    // Declared before m_gif, which is built on it: members are made in this order and destroyed in
    // reverse.
    OutputFile m_file;
    player::ClipGif m_gif;
};

std::unique_ptr<player::ClipWriter> PlayerSaves::save_clip(player::SavedClip const& clip) const
{
    return std::make_unique<ClipFile>(*this, player::SavedClipName(clip));
}

}
