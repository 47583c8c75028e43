// Temporary files that a stop signal must not leave behind. While a path is registered, SIGINT
// and SIGTERM remove it before the process ends with the signal's usual status (a shell shows
// 130 and 143). The handlers are installed at the first registration, and only where the
// signal would otherwise end the process (not where it is ignored or already handled).
#pragma once

namespace kestova::tools {

// Registers `path`, which must stay valid until it is unregistered. False when every slot is
// taken (the file is then not removed on a signal).
bool RegisterTemporaryFile(char const* path);
void UnregisterTemporaryFile(char const* path);

// The same for a folder whose files are all temporary (files only, no folders inside): a stop
// signal removes its files, then the folder.
bool RegisterTemporaryFolder(char const* path);
void UnregisterTemporaryFolder(char const* path);

}
