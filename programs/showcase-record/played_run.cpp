/*
 * Plays a program once on a display the caller provides, and can hold the process in another
 * directory meanwhile. Observers and input are attached before the display is installed, so they
 * are in place from the program's first frame.
 */
#include "programs/showcase-record/played_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kestova/files/shown_name.h"
#include "kestova/platform/host.h"
#include "showcase/showcase.h"

namespace kestova::recorder {

bool DirectoryVisit::enter(std::string const& directory, std::string& error)
{
    if (directory.empty())
        return true;
    // The old directory is kept as a descriptor, so the way back does not depend on its path. If
    // chdir fails, the destructor still closes it.
    m_previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_previous < 0 || ::chdir(directory.c_str()) != 0) {
        error = "cannot enter directory " + QuotedName(directory) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

DirectoryVisit::~DirectoryVisit()
{
    if (m_previous >= 0) {
        [[maybe_unused]] int const back = ::fchdir(m_previous);
        ::close(m_previous);
    }
}

int PlayScript(RecordOptions const& options, platform::HeadlessDisplay& display, platform::HeadlessDisplay::Observer observer,
    platform::HeadlessDisplay::MarkerObserver marker_observer)
{
    // Its destructor runs after the program has returned and its status is known, and also when an
    // exception leaves this function. The static display outlives the call.
    struct Reinstall {
        ~Reinstall()
        {
            // The display dies with the caller; leave a live one installed.
            static platform::HeadlessDisplay idle;
            platform::InstallDisplay(idle);
        }
    } reinstall;
    display.add_observer(std::move(observer));
    if (marker_observer)
        display.add_marker_observer(std::move(marker_observer));
    display.set_input_script(options.input);
    platform::InstallDisplay(display);
    return platform::RunProgram(options.program ? options.program : showcase::RunShowcase);
}

}
