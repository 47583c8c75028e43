/*
 * Runs another program as a child process and records the frame stream it sends through a pipe.
 * Run starts the child, checks each chunk as it arrives, spools it to an unlinked temporary file,
 * and then turns the exit status into an error, a note or a status. Later, replay gives a function
 * that reads the spool back and draws the frames on the current display, ending with the child's
 * status. The spool descriptor belongs to the object and is closed with it.
 */
#include "tools/showcase-record/executed_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "kestova/platform/display.h"
#include "kestova/platform/frame_stream.h"
#include "kestova/platform/host.h"
#include "kestova/platform/recorder_link.h"
#include "kestova/files/shown_name.h"

extern char** environ;

namespace kestova::recorder {

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;


std::string Absolute(std::string const& path)
{
    // The error_code overload does not throw on failure; the path is then used as it was given.
    std::error_code ignored;
    auto const absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

bool WriteAll(int fd, std::uint8_t const* data, std::size_t size)
{
    // write may take fewer bytes than offered, so the loop moves on by what was taken, and a call
    // interrupted by a signal is simply repeated.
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
        // Inherited values of the variables set below are dropped, since a duplicate name would
        // leave it open which one the child sees.
        if (name != platform::kRecordFdVariable && name != platform::kRecordInputVariable && name != "SDL_VIDEODRIVER")
            variables.emplace_back(variable);
    }
    variables.push_back(std::string(platform::kRecordFdVariable) + "=" + std::to_string(stream_fd));
    if (!input_path.empty())
        variables.push_back(std::string(platform::kRecordInputVariable) + "=" + input_path);
    variables.push_back("SDL_VIDEODRIVER=dummy");
    return variables;
}

// The pointers lead into the given strings and end with the null that exec expects. The strings
// must outlive them and stay unchanged until the spawn is done.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}

ExecutedProgram::~ExecutedProgram()
{
    if (m_spool >= 0)
        ::close(m_spool);
}

std::unique_ptr<ExecutedProgram> ExecutedProgram::Run(ExecRequest const& request, std::string& error)
{
    // Owned from the start, so each early return below also closes the spool through the
    // destructor.
    std::unique_ptr<ExecutedProgram> run(new ExecutedProgram);
    std::string const shown = QuotedName(request.program);

    // The spool: gone from the directory at once, so nothing is left behind whatever happens.
    std::string spool_path = (std::filesystem::temp_directory_path() / "showcase-record-XXXXXX").string();
    // mkostemp writes the chosen name over the X's in place, which is why it gets the string's own
    // buffer; unlink then uses that name.
    run->m_spool = ::mkostemp(spool_path.data(), O_CLOEXEC);
    if (run->m_spool < 0) {
        error = "cannot make a temporary file for the frames of " + shown + ": " + std::strerror(errno);
        return nullptr;
    }
    ::unlink(spool_path.c_str());

    int pipe_fds[2];
    // Both ends are close-on-exec, so the child keeps only the write end that is explicitly passed
    // on below.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        error = std::string("cannot run ") + shown + ": " + std::strerror(errno);
        return nullptr;
    }
    int const read_end = pipe_fds[0], write_end = pipe_fds[1];

    // A relative path names a file from here, not from the directory the child runs in.
    std::string const program = request.program.find('/') != std::string::npos ? Absolute(request.program) : request.program;
    // The program is its own argv[0]. A name without a slash was left as it is, so that
    // posix_spawnp looks it up in PATH.
    std::vector<std::string> argument_strings { program };
    argument_strings.insert(argument_strings.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv = Pointers(argument_strings);
    std::vector<std::string> environment_strings
        = ChildEnvironment(write_end, request.input_path.empty() ? std::string() : Absolute(request.input_path));
    std::vector<char*> envp = Pointers(environment_strings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto itself clears close-on-exec for the child only.
    posix_spawn_file_actions_adddup2(&actions, write_end, write_end);
    if (request.stdout_to_stderr)
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    if (!request.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
    pid_t child = -1;
    int const spawned = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(write_end);
    if (spawned != 0) {
        ::close(read_end);
        // posix_spawnp returns its error number instead of setting errno.
        error = "cannot run " + shown + ": " + std::strerror(spawned);
        return nullptr;
    }

    // Everything the child sends is checked as it comes, then kept as it came.
    platform::FrameStreamReader checker({});
    std::string spool_error;
    std::vector<std::uint8_t> chunk(kChunkBytes);
    // The loop ends when read returns 0, which happens only once no process holds the write end.
    // The parent therefore had to close its copy first, or it would wait forever.
    for (;;) {
        ssize_t const got = ::read(read_end, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        auto const bytes = std::span<std::uint8_t const>(chunk.data(), static_cast<std::size_t>(got));
        // A child with a broken stream is killed, because it could otherwise run on and keep
        // waitpid below from returning.
        if (!checker.feed(bytes)) {
            ::kill(child, SIGKILL);
            break;
        }
        // After the first spool error the chunks are still read and checked but no longer stored,
        // so the child does not block on a full pipe and can finish.
        if (spool_error.empty() && !WriteAll(run->m_spool, bytes.data(), bytes.size()))
            spool_error = std::strerror(errno);
    }
    ::close(read_end);
    int wait_status = 0;
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }

    // This comes before the signal tests: a child killed above for its broken stream would
    // otherwise be reported as ended by a signal.
    if (checker.failed()) {
        error = shown + " sent a broken frame stream: " + checker.error();
        return nullptr;
    }
    if (!spool_error.empty()) {
        error = "cannot keep the frames of " + shown + " in a temporary file: " + spool_error;
        return nullptr;
    }
    bool const signalled = WIFSIGNALED(wait_status);
    // No stream was begun, so there is nothing to replay; the message depends on whether the child
    // ended by a signal, with a nonzero status or normally.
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
        // The shell's convention for a death by signal: signal 11 gives 139. The frames sent so
        // far are kept, even when the last record is cut short, whereas a program that exits by
        // itself in the middle of a record is an error.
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
    // A death by signal is left out here because m_note already tells of it.
    return m_status == 0 || m_signalled ? std::string() : m_shown + " ended with status " + std::to_string(m_status);
}

std::function<void()> ExecutedProgram::replay() const
{
    // The function holds a bare pointer to this object, which must still exist when it is called.
    return [this] { play(); };
}

void ExecutedProgram::play() const
{
    auto& display = platform::CurrentDisplay();
    // The program itself has pointed out a picture drawn before its mode switch, in its own
    // name: the frames it sent are shown here as they are, with nothing said again.
    display.set_mode_13h();
    // Set by the first frame that is neither a wait nor a step; frames and markers after it are
    // ignored.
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
    // pread with its own offset starts at the first byte, although writing left the file position
    // at the end, and does not move that position, so the spool can be played again.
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
