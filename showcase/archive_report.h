// The one line that tells a person why the showcase cannot play: its archive does not open.
#pragma once

#include <string>

namespace kestova::showcase {

// "PROGRAM: cannot open the archive KESTOVA.KVX in FOLDER: REASON" on stderr, once in the
// life of the process (the recorder may play the script twice). Names are shown escaped.
void ReportArchiveNotOpened(std::string const& archive_name);

}
