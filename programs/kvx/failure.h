// What goes wrong in the tool: a file and what is wrong with it, "FILE: what", the file shown
// escaped (files/shown_name.h). Every reader and command gives a kestova::Result or a
// kestova::Status (images/result.h), and a Failure converts to either, so a reader says
// `return Failure(file, "what")`; main prints "kvx: FILE: what" and exits with status 1.
#pragma once

#include <string>

#include "kestova/images/result.h"

namespace kestova::kvx {

class Failure {
public:
    Failure(std::string const& file, std::string const& what);
    // A message that already names its file, as a Result or Status gave it.
    static Failure Passed(std::string message);

    std::string const& message() const { return m_message; }

    template <typename T>
    operator Result<T>() const
    {
        return Result<T>::Failure(m_message);
    }
    operator Status() const { return Status::Failure(m_message); }

private:
    Failure() = default;
    std::string m_message;
};

// The reason of the last failed system call (errno), for messages.
std::string SystemReason();

// A line on stderr about a file that the work goes on with: "kvx: FILE: what".
void Notice(std::string const& file, std::string const& what);

}
