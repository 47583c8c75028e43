// How a tool's run ends: its exit statuses, and an error that carries its kind, so that a
// caller never has to tell a usage error from a failure by its wording.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kestova::programs {

// Exit statuses of every tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // the work failed: a file does not open, an output cannot be written
inline constexpr int kExitUsage = 2;   // the command line asks for something that cannot be done

enum class ErrorKind { Usage, Failure };

struct ToolError {
    ErrorKind kind = ErrorKind::Failure;
    std::string message; // one line, file names shown escaped (files/shown_name.h)
};

inline ToolError UsageError(std::string message) { return { ErrorKind::Usage, std::move(message) }; }
// A usage error that says where the usage is told: "message (see `help`)".
inline ToolError UsageError(std::string const& message, std::string_view help)
{
    return { ErrorKind::Usage, message + " (see " + std::string(help) + ")" };
}
inline ToolError Failure(std::string message) { return { ErrorKind::Failure, std::move(message) }; }

inline int ExitStatusOf(ErrorKind kind) { return kind == ErrorKind::Usage ? kExitUsage : kExitFailure; }

// Prints "TOOL: message" on stderr and gives the exit status of the error's kind.
int Report(std::string_view tool, ToolError const& error);

}
