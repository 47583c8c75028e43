// Inputs of the tools are regular files: a FIFO or a device would block the open or the read,
// or never end, and a folder has no bytes to read.
#pragma once

#include <string>
#include <sys/types.h>

namespace kestova::programs {

// What a file of `mode` is in words ("a FIFO", "a folder", "a character device", ...), for
// "not a regular file (REASON)"; "" for a regular file.
std::string NotRegularKind(mode_t mode);

// Opens `path` for reading without waiting (a FIFO with no writer opens at once) and checks
// that it is a regular file. The descriptor (close-on-exec, blocking again), or -1 and the
// reason in `error`: the system's ("No such file or directory"), or "not a regular file (a
// FIFO)".
int OpenRegularInput(std::string const& path, std::string& error);

// The whole of a regular file appended to `bytes`: "" or the reason it cannot be read (as
// OpenRegularInput gives it, or the read's).
std::string ReadRegularInput(std::string const& path, std::string& bytes);

// The same check alone: "" when `path` opens as a regular file, else the reason.
std::string CheckRegularInput(std::string const& path);

}
