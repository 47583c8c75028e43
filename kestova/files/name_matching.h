// Finding a file by a name whose letter case may differ from the name on disk, as names were
// matched on the file system the showcase's data files come from: copies from old disks and
// unpacked archives often hold `kestova.kvx` or `Shade.ary`.
#pragma once

#include "kestova/platform/language_standard.h"

#include <optional>
#include <string>
#include <vector>

namespace kestova {

// `path` itself when anything of that name exists (a dangling link included). Otherwise the
// one entry of its folder whose name equals the path's last part ignoring ASCII case, as a
// path in that folder; nothing when there is none or more than one, or the folder cannot be
// read. Only the last part is matched this way; the folders on the way are taken as written.
std::optional<std::string> MatchFileName(std::string const& path);

// Every entry of the path's folder whose name equals its last part ignoring ASCII case, as
// paths in that folder, in the folder's order; empty when the folder cannot be read. Two or
// more make the name ambiguous.
std::vector<std::string> FileNameMatches(std::string const& path);

}
