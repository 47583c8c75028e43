#include <array>

#include "kestova/files/file_access.h"
#include "kestova/platform/host.h"
#include "showcase/archive_report.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

void Entry(Objects& objects)
{
    std::uint16_t const mode = 13;
    platform::SetDisplayMode(mode);

    static constexpr std::array<std::uint8_t, 12> archive_name { 'K', 'E', 'S', 'T', 'O', 'V', 'A', '.', 'K', 'V', 'X', 0 };
    objects.ArchiveHandle = 0;
    std::uint32_t archive_length = 0;
    FileOpen(ConstByteLocation { archive_name }, objects.ArchiveHandle, archive_length);
    // The run ends here, as a failure that a person is told about.
    if (objects.ArchiveHandle == 0) {
        ReportArchiveNotOpened("KESTOVA.KVX");
        platform::EndProgramWithStatus(1);
    }
    // Images that do not read are said once; the run goes on with what ReadImage makes of them.
    ReportImagesNotRead(objects.ArchiveHandle, archive_length);
}

}
