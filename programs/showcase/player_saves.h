// Where the showcase's window saves what the viewer asks for (S, Shift+S), in one folder: the
// frame on view as an indexed PNG (its colour table, shaped 4:3 by its aspect chunk) and what
// plays as a GIF at the 4:3 shape, named as saved_frames.h names them. A file already
// there is never replaced: the next free name is taken (frame-002311-2.png). A save appears
// whole or not at all (programs/common/output_file.h); the GIF is written as the run plays the
// clip again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kestova/player/saves/saved_frames.h"

namespace kestova::showcase {

class PlayerSaves {
public:
    // What each save tells the viewer is also handed to `tell` (the window prints it).
    using Tell = std::function<void(std::string const& notice)>;

    // `folder` as an absolute path, so that entering the data folder does not move it.
    explicit PlayerSaves(std::string folder, Tell tell = {});

    // What is wrong with `folder` as a place to save in ("--save-dir ...: no such folder"); ""
    // when it is a folder this program may write in.
    static std::string CheckFolder(std::string const& folder);

    // Says where the file went, or why it was not saved.
    std::string save_picture(player::SavedPicture const& picture) const;
    // The clip's writer, which says so when it finishes.
    std::unique_ptr<player::ClipWriter> save_clip(player::SavedClip const& clip) const;

    std::string const& folder() const { return m_folder; }

private:
    class ClipFile;
    // The notice of a save of `wanted` that took `name` ("" when it failed, for `error`).
    std::string told(std::string const& wanted, std::string const& name, std::string const& error) const;

    std::string m_folder;
    Tell m_tell;
};

}
