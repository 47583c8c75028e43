// The one line that tells a person why the showcase cannot play (its archive does not open),
// or why it plays without its pictures (images of the archive do not read).
#pragma once

#include <cstdint>
#include <string>

#include "kestova/files/archive_view.h"

namespace kestova::showcase {

// "PROGRAM: cannot open the archive KESTOVA.KVX in FOLDER: REASON" on stderr, once in the
// life of the process (the recorder may play the script twice). Names are shown escaped.
// When the archive is missing and stderr is a terminal, a second line says how to name the
// data folder (-C, --shipped).
void ReportArchiveNotOpened(std::string const& archive_name);

// The images the script reads from the archive, 1 to 6, that do not read, as one line in
// kvx's words (ImagesNotRead, files/archive_view.h): "KESTOVA.KVX: images 1, 2, 5 did not read:
// WHAT"; "" when all six read.
std::string ImagesNotRead(ArchiveBytes const& archive);

// What the page says of an archive it is given: the first of those images that does not read,
// as kvx names it (FindImage): "KESTOVA.KVX: image 6: truncated archive: ..."; "" when all six
// read.
std::string FirstImageNotRead(ArchiveBytes const& archive);

// The line of ImagesNotRead on stderr, after "PROGRAM: ", once in the life of the process, for the archive
// open through `handle`, `size` bytes long. The run plays on as it would: the script tests
// nothing of what it reads.
void ReportImagesNotRead(std::uint16_t handle, std::uint32_t size);

}
