#include "programs/showcase-record/executed_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "kestova/platform/display.h"
#include "kestova/platform/frame_stream.h"
#include "kestova/platform/host.h"
#include "kestova/platform/recorder_link.h"
#include "kestova/files/shown_name.h"

extern char** environ;

namespace kestova::recorder {

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;
// How long the program's group has to end after SIGTERM before it gets SIGKILL.
constexpr auto kEndGrace = std::chrono::seconds(1);

std::string Absolute(std::string const& path)
{
    std::error_code ignored;
    auto const absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

bool WriteAll(int fd, std::uint8_t const* data, std::size_t size)
{
    while (size > 0) {
        ssize_t const written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The recorder's environment for the child: the stream's descriptor and the input script, and
// SDL without a screen, so a window the program opens itself shows nowhere.
std::vector<std::string> ChildEnvironment(int stream_fd, std::string const& input_path)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view const variable = *entry;
        std::string_view const name = variable.substr(0, variable.find('='));
        if (name != platform::kRecordFdVariable && name != platform::kRecordInputVariable && name != "SDL_VIDEODRIVER")
            variables.emplace_back(variable);
    }
    variables.push_back(std::string(platform::kRecordFdVariable) + "=" + std::to_string(stream_fd));
    if (!input_path.empty())
        variables.push_back(std::string(platform::kRecordInputVariable) + "=" + input_path);
    variables.push_back("SDL_VIDEODRIVER=dummy");
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// While the program runs: its end (SIGCHLD) and the stop signals that would end the recorder
// come through a descriptor, so that the program's group can be ended first. The signals are
// blocked meanwhile; the program starts with the mask from before.
class SignalWatch {
public:
    SignalWatch()
    {
        sigemptyset(&m_watched);
        for (int const number : { SIGINT, SIGTERM, SIGHUP }) {
            struct sigaction current {};
            // One ignored (nohup) stays ignored.
            if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
                sigaddset(&m_watched, number);
        }
        sigaddset(&m_watched, SIGCHLD);
        // An ignored SIGCHLD would reap the program before its status is read.
        struct sigaction child_default {};
        child_default.sa_handler = SIG_DFL;
        sigemptyset(&child_default.sa_mask);
        ::sigaction(SIGCHLD, &child_default, &m_child_action);
        ::pthread_sigmask(SIG_BLOCK, &m_watched, &m_previous_mask);
        m_fd = ::signalfd(-1, &m_watched, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~SignalWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        ::pthread_sigmask(SIG_SETMASK, &m_previous_mask, nullptr);
        ::sigaction(SIGCHLD, &m_child_action, nullptr);
    }
    SignalWatch(SignalWatch const&) = delete;
    SignalWatch& operator=(SignalWatch const&) = delete;

    int fd() const { return m_fd; }
    sigset_t const& previous_mask() const { return m_previous_mask; }
    // The next signal that came, or 0.
    int take() const
    {
        signalfd_siginfo info {};
        return ::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
    }

private:
    sigset_t m_watched {};
    sigset_t m_previous_mask {};
    struct sigaction m_child_action {};
    int m_fd = -1;
};

// Ends the process group `group` (led by the program, `child`): `signal_number`, then SIGKILL
// for what is left after a short grace. Reaps the program unless `reaped`; its status goes to
// `wait_status`.
void EndGroup(pid_t group, int signal_number, bool reaped, int& wait_status)
{
    ::kill(-group, signal_number);
    auto const give_up = std::chrono::steady_clock::now() + kEndGrace;
    for (;;) {
        if (!reaped && ::waitpid(group, &wait_status, WNOHANG) == group)
            reaped = true;
        // Once the program is reaped, a group with no process left is gone.
        if (reaped && ::kill(-group, 0) != 0)
            return;
        if (std::chrono::steady_clock::now() >= give_up)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-group, SIGKILL);
    if (!reaped)
        while (::waitpid(group, &wait_status, 0) < 0 && errno == EINTR) {
        }
}

std::string SecondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}

ExecutedProgram::~ExecutedProgram()
{
    if (m_spool >= 0)
        ::close(m_spool);
}

std::unique_ptr<ExecutedProgram> ExecutedProgram::Run(ExecRequest const& request, std::string& error)
{
    std::unique_ptr<ExecutedProgram> run(new ExecutedProgram);
    std::string const shown = QuotedName(request.program);

    // The spool: gone from the directory at once, so nothing is left behind whatever happens.
    std::string spool_path = (std::filesystem::temp_directory_path() / "showcase-record-XXXXXX").string();
    run->m_spool = ::mkostemp(spool_path.data(), O_CLOEXEC);
    if (run->m_spool < 0) {
        error = "cannot make a temporary file for the frames of " + shown + ": " + std::strerror(errno);
        return nullptr;
    }
    ::unlink(spool_path.c_str());

    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        error = std::string("cannot run ") + shown + ": " + std::strerror(errno);
        return nullptr;
    }
    int const read_end = pipe_fds[0], write_end = pipe_fds[1];

    // A relative path names a file from here, not from the directory the child runs in.
    std::string const program = request.program.find('/') != std::string::npos ? Absolute(request.program) : request.program;
    std::vector<std::string> argument_strings { program };
    argument_strings.insert(argument_strings.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv = Pointers(argument_strings);
    std::vector<std::string> environment_strings
        = ChildEnvironment(write_end, request.input_path.empty() ? std::string() : Absolute(request.input_path));
    std::vector<char*> envp = Pointers(environment_strings);

    SignalWatch signals;
    if (signals.fd() < 0) {
        error = std::string("cannot run ") + shown + ": " + std::strerror(errno);
        ::close(read_end);
        ::close(write_end);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto itself clears close-on-exec for the child only.
    posix_spawn_file_actions_adddup2(&actions, write_end, write_end);
    if (request.stdout_to_stderr)
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    if (!request.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
    // A group of its own, so that what it starts is ended with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &signals.previous_mask());
    pid_t child = -1;
    int const spawned = ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(write_end);
    if (spawned != 0) {
        ::close(read_end);
        error = "cannot run " + shown + ": " + std::strerror(spawned);
        return nullptr;
    }

    // Everything the child sends is checked as it comes, then kept as it came, until the stream
    // closes and the child has ended, a stop signal comes, or it sends nothing for the limit.
    using Clock = std::chrono::steady_clock;
    // Past 30 years the clock's arithmetic would overflow.
    auto const limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(request.wait_limit_seconds, 1e9)));
    platform::FrameStreamReader checker({});
    std::string spool_error;
    std::vector<std::uint8_t> chunk(kChunkBytes);
    int wait_status = 0, stop_signal = 0;
    bool stream_open = true, reaped = false, timed_out = false;
    auto heard = Clock::now();
    while ((stream_open || !reaped) && !checker.failed()) {
        auto const left = heard + limit - Clock::now();
        if (left <= Clock::duration::zero()) {
            timed_out = true;
            break;
        }
        auto const left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
        pollfd ready[2] = { { stream_open ? read_end : -1, POLLIN, 0 }, { signals.fd(), POLLIN, 0 } };
        if (::poll(ready, 2, static_cast<int>(std::min<long long>(left_ms, INT_MAX))) < 0)
            continue; // EINTR: the signals that matter come through the watch
        for (int number; (number = signals.take()) != 0;)
            if (number != SIGCHLD)
                stop_signal = number;
        if (!reaped && ::waitpid(child, &wait_status, WNOHANG) == child)
            reaped = true;
        if (stop_signal)
            break;
        if (!stream_open || ready[0].revents == 0)
            continue;
        ssize_t const got = ::read(read_end, chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            stream_open = false;
            continue;
        }
        heard = Clock::now();
        auto const bytes = std::span<std::uint8_t const>(chunk.data(), static_cast<std::size_t>(got));
        if (!checker.feed(bytes))
            break;
        if (spool_error.empty() && !WriteAll(run->m_spool, bytes.data(), bytes.size()))
            spool_error = std::strerror(errno);
    }
    ::close(read_end);
    if (stop_signal) {
        EndGroup(child, stop_signal, reaped, wait_status);
        // Stops the recorder as the signal would have, its temporary files removed.
        ::pthread_sigmask(SIG_SETMASK, &signals.previous_mask(), nullptr);
        ::raise(stop_signal);
        error = shown + " was ended: the recorder got signal " + std::to_string(stop_signal) + " (" + ::strsignal(stop_signal) + ")";
        return nullptr;
    }
    if (timed_out) {
        std::string const awaited = !stream_open ? "it to end, its frame stream closed"
            : reaped                            ? "the end of its frame stream, which a process it started keeps open"
            : checker.frames() == 0             ? "its first frame"
                                                : "its next frame";
        EndGroup(child, SIGTERM, reaped, wait_status);
        error = shown + " sent nothing for " + SecondsText(request.wait_limit_seconds) + " s while the recorder waited for " + awaited
            + "; ended it (--wait-limit sets the limit)";
        return nullptr;
    }
    if (checker.failed())
        EndGroup(child, SIGKILL, reaped, wait_status);

    if (checker.failed()) {
        error = shown + " sent a broken frame stream: " + checker.error();
        return nullptr;
    }
    if (!spool_error.empty()) {
        error = "cannot keep the frames of " + shown + " in a temporary file: " + spool_error;
        return nullptr;
    }
    bool const signalled = WIFSIGNALED(wait_status);
    if (!checker.started()) {
        error = signalled ? shown + " was ended by signal " + std::to_string(WTERMSIG(wait_status)) + " (" + ::strsignal(WTERMSIG(wait_status))
                + ") before it used the display"
            : WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 0
            ? shown + " ended with status " + std::to_string(WEXITSTATUS(wait_status))
                + " and sent no frames: it failed before it used the display, or it is not a program built on kestova"
            : shown + " sent no frames: it is not a program built on kestova, or it never used the display";
        return nullptr;
    }
    run->m_shown = shown;
    if (signalled) {
        run->m_signalled = true;
        run->m_status = 128 + WTERMSIG(wait_status);
        run->m_note = shown + " was ended by signal " + std::to_string(WTERMSIG(wait_status)) + " (" + ::strsignal(WTERMSIG(wait_status))
            + ") after " + std::to_string(checker.frames()) + " frames";
    } else if (!checker.at_record_boundary()) {
        error = shown + " sent a broken frame stream: it stops inside a record, after " + std::to_string(checker.frames()) + " frames";
        return nullptr;
    } else {
        run->m_status = WEXITSTATUS(wait_status);
    }
    return run;
}

std::string ExecutedProgram::status_line() const
{
    return m_status == 0 || m_signalled ? std::string() : m_shown + " ended with status " + std::to_string(m_status);
}

std::function<void()> ExecutedProgram::replay() const
{
    return [this] { play(); };
}

void ExecutedProgram::play() const
{
    auto& display = platform::CurrentDisplay();
    // The program itself has pointed out a picture drawn before its mode switch, in its own
    // name: the frames it sent are shown here as they are, with nothing said again.
    display.set_mode_13h();
    bool ended = false;
    platform::FrameStreamReader reader({
        [&](platform::Frame const& frame) {
            if (ended)
                return;
            display.screen() = frame.screen;
            display.set_colors(frame.colors_vga6);
            if (frame.reason == platform::FrameReason::Wait)
                display.wait(frame.duration_us);
            else if (frame.reason == platform::FrameReason::Step)
                display.step();
            else
                ended = true; // its picture is the end frame's, with the process's status
        },
        [&](platform::Marker const& marker) {
            if (!ended)
                display.mark(marker);
        },
    });
    std::vector<std::uint8_t> chunk(kChunkBytes);
    for (off_t offset = 0;;) {
        ssize_t const got = ::pread(m_spool, chunk.data(), chunk.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        offset += got;
        reader.feed(std::span<std::uint8_t const>(chunk.data(), static_cast<std::size_t>(got)));
    }
    platform::EndProgramWithStatus(m_status);
}

}
