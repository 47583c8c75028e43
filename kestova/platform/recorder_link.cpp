#include "kestova/platform/recorder_link.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kestova/platform/frame_stream.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/input_script.h"

namespace kestova::platform {

namespace {

struct Link {
    HeadlessDisplay display;
    FrameStreamWriter writer;
    std::string record;
    int fd = -1;
};

[[noreturn]] void Fail(std::string const& line)
{
    std::fprintf(stderr, "kestova: %s\n", line.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

void Send(Link& link, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t const written = ::write(link.fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(std::string("the recorder's frame stream is closed: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

Link* g_link = nullptr;

// The end frame of a program that ends without EndProgram.
void SendEndAtExit()
{
    if (g_link && !g_link->display.ended())
        g_link->display.end(0);
}

Link* OpenLink()
{
    char const* fd_text = std::getenv(kRecordFdVariable);
    if (!fd_text)
        return nullptr;
    char* end = nullptr;
    long const fd = std::strtol(fd_text, &end, 10);
    if (*fd_text == '\0' || *end != '\0' || fd < 0 || fd > 1'000'000 || ::fcntl(static_cast<int>(fd), F_GETFD) < 0)
        Fail(std::string(kRecordFdVariable) + "=" + fd_text + " names no open file descriptor");
    std::string const input = std::getenv(kRecordInputVariable) ? std::getenv(kRecordInputVariable) : "";
    ::unsetenv(kRecordFdVariable);
    ::unsetenv(kRecordInputVariable);
#if defined(__linux__)
    // A recorder that is killed outright cannot end its program: the program ends with it, as
    // nobody is left to read what it draws. One killed before this is found by the header's
    // write below, into a stream nobody reads.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // Programs started from here do not write into the stream, nor keep it open.
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);

    // Kept to the very end of the process, past static destructors, for the end frame.
    auto* link = new Link;
    link->fd = static_cast<int>(fd);
    InputScript script;
    if (!input.empty()) {
        std::string error;
        auto loaded = LoadInputScript(input, error);
        if (!loaded)
            Fail(error);
        script = std::move(*loaded);
    }
    link->display.set_input_script(WithQuitAtEnd(std::move(script), kRecordedQuitAfterUs));
    link->display.add_observer([link](Frame const& frame) {
        link->writer.frame(frame, link->record);
        Send(*link, link->record);
    });
    link->display.add_marker_observer([link](PlayedMarker const& played) {
        FrameStreamWriter::marker({ played.kind, played.name, played.label }, link->record);
        Send(*link, link->record);
    });
    Send(*link, FrameStreamWriter::header());
    g_link = link;
    std::atexit(SendEndAtExit);
    return link;
}

}

Display* RecorderLinkDisplay()
{
    static Link* const link = OpenLink();
    return link ? &link->display : nullptr;
}

}
