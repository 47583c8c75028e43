// The tool's one kind of error: a file and what is wrong with it. main prints it as
// "kvx: FILE: what" and exits with status 1. File names are shown escaped
// (tools/common/shown_name.h).
#pragma once

#include <stdexcept>
#include <string>

namespace kvx {

class Failure : public std::runtime_error {
public:
    Failure(std::string const& file, std::string const& what);
};

// The reason of the last failed system call (errno), for messages.
std::string SystemReason();

// A line on stderr about a file that the work goes on with: "kvx: FILE: what".
void Notice(std::string const& file, std::string const& what);

}
