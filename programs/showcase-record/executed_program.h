// showcase-record --exec: runs a program of one's own as a child process, headless, with the
// frame stream of platform/recorder_link.h, and keeps what it presented so the recording can
// play it as often as its outputs need (the child itself runs once).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestova::recorder {

inline constexpr char const* kExecHelp = "Play PROGRAM, any program built on kestova, headless with the --input script in\n"
                                         "the --directory; its exit status is the end status. Every word after the first --\n"
                                         "is its argument: --input k.txt --gif g.gif --exec ./game -- --level 2";
inline constexpr char const* kWaitLimitHelp = "How long the --exec program may send nothing, in seconds of real time, before it is\n"
                                              "ended and the run fails (default: 60)";
inline constexpr double kDefaultWaitLimitSeconds = 60;

struct ExecRequest {
    std::string program;                // a path, or a name looked up in PATH
    std::vector<std::string> arguments; // after the program's name
    std::string directory;              // where it runs; empty: here
    std::string input_path;             // its input script; empty: none
    bool stdout_to_stderr = false;      // when the recorder's own output is on standard output
    // Real time in which it may send nothing (nor end) before it and the processes of its group
    // are ended: the virtual clock's idle limit does not see a program that sleeps or pauses.
    double wait_limit_seconds = kDefaultWaitLimitSeconds;
};

class ExecutedProgram {
public:
    ~ExecutedProgram();

    // Runs the program to its end, in a process group of its own. Nothing and a one-line `error`
    // when it cannot be started, sends no frame stream (it is not built on the library) or a
    // broken one, or sends nothing for the wait limit. A stop signal that comes meanwhile (Ctrl-C)
    // is passed on to the program's group, then stops the recorder as usual.
    static std::unique_ptr<ExecutedProgram> Run(ExecRequest const& request, std::string& error);

    // Presents the program's frames and markers again, in order, on the installed display, and
    // ends with the program's exit status: a body for platform::RunProgram.
    std::function<void()> replay() const;

    // The exit status; 128 + N for a program ended by signal N.
    int status() const { return m_status; }
    // A line to print about how the program ended (a signal), or "".
    std::string const& note() const { return m_note; }
    // The line that tells a status other than 0 once the run is recorded, or "" (also for a
    // signal, which the note tells).
    std::string status_line() const;

private:
    ExecutedProgram() = default;
    void play() const;

    int m_spool { -1 }; // the stream as it came, in an unlinked temporary file
    int m_status { 0 };
    bool m_signalled { false };
    std::string m_shown; // the program's name as messages show it
    std::string m_note;
};

}
