// The one line that tells a person why the showcase cannot play: its archive does not open.
#pragma once

#include <string>

namespace kestova::showcase {

// "PROGRAM: cannot open the archive KESTOVA.KVX in FOLDER: REASON" on stderr, once in the
// life of the process (the recorder may play the script twice). Names are shown escaped.
// When the archive is missing and stderr is a terminal, a second line says how to name the
// data folder (-C, --shipped).
void ReportArchiveNotOpened(std::string const& archive_name);

}
