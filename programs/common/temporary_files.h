// Temporary files that a stop signal must not leave behind. While a path is registered, SIGINT
// and SIGTERM remove it before the process ends with the signal's usual status (a shell shows
// 130 and 143). The handlers are installed at the first registration, and only where the
// signal would otherwise end the process (not where it is ignored or already handled).
//
// A SIGKILL leaves them all the same. So each temporary file or folder of an output, named
// `.NAME.partial-XXXXXX` beside NAME (XXXXXX six random letters and digits) or
// `.staging.partial-XXXXXX`, is
// made holding an exclusive flock(2) on it, kept until the file is renamed or removed. The
// kernel drops that lock when its process ends, however it ends: a later run writing the same
// output that can take the lock of such a name knows that no living process owns it, and
// removes it as a leftover.
#pragma once

#include <string>
#include <string_view>

namespace kestova::programs {

// The start of the names of NAME's temporary files, ".NAME.partial-", and of staging folders.
// The word marks them as this code's own: a sweep never takes a user's `.NAME.Ab12Cd` for one.
std::string TemporaryPrefix(std::string_view name);
inline constexpr char kStagingPrefix[] = ".staging.partial-";

// Registers `path`, which must stay valid until it is unregistered. False when every slot is
// taken (the file is then not removed on a signal).
bool RegisterTemporaryFile(char const* path);
void UnregisterTemporaryFile(char const* path);

// The same for a folder whose files are all temporary (files only, no folders inside): a stop
// signal removes its files, then the folder.
bool RegisterTemporaryFolder(char const* path);
void UnregisterTemporaryFolder(char const* path);

// Makes the file `path_template` names (ending in XXXXXX, filled in place, as mkostemp does;
// the string keeps its buffer, so a registered c_str() stays valid), with its lock taken. The
// descriptor (O_CLOEXEC), or -1 with errno set. The lock lasts while any duplicate of the
// descriptor is open.
int MakeLockedTemporaryFile(std::string& path_template);
// The same for a folder (mkdtemp): the descriptor that holds its lock, or -1 with errno set.
int MakeLockedTemporaryFolder(std::string& path_template);

enum class Leftover { File, Folder };

// Removes each entry of `folder` named `prefix` and six letters or digits (prefix
// TemporaryPrefix("run.gif") or kStagingPrefix) that is of the kind asked for (a regular file, or a folder of regular files,
// no link) and whose lock can be taken: left by a process that has ended. Each one removed is
// told in one line. Entries whose lock is held, or that cannot be locked at all, stay.
void RemoveLeftovers(std::string const& folder, std::string const& prefix, Leftover kind);

// Where that line goes: `tell` gets the leftover's path. By default, "PROGRAM: removed PATH,
// left by a run that was stopped" on stderr. nullptr restores the default.
using LeftoverNotice = void (*)(std::string const& path);
void SetLeftoverNotice(LeftoverNotice tell);

}
