// Where the showcase's window saves what the viewer asks for (S, Shift+S), in one folder: the
// frame on view as an indexed PNG (its colour table, shaped 4:3 by its aspect chunk) and what
// plays as a GIF at the 4:3 shape, named as saved_frames.h names them. A file already
// there is never replaced: the next free name is taken (frame-002311-2.png).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kestova/platform/player/saved_frames.h"

namespace kestova::showcase {

class PlayerSaves {
public:
    // `folder` as an absolute path, so that entering the data folder does not move it.
    explicit PlayerSaves(std::string folder);

    // What is wrong with `folder` as a place to save in ("--save-dir ...: no such folder"); ""
    // when it is a folder this program may write in.
    static std::string CheckFolder(std::string const& folder);

    // Each says where the file went, or why it was not saved.
    std::string save_picture(platform::SavedPicture const& picture) const;
    std::string save_clip(platform::SavedClip const& clip) const;

    std::string const& folder() const { return m_folder; }

private:
    // Writes `bytes` to a new file named `file_name` (or the next free name: a number after its
    // stem); the name taken, or "" with `error`.
    std::string write_new(std::string const& file_name, std::span<std::uint8_t const> bytes, std::string& error) const;

    std::string m_folder;
};

}
