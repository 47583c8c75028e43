/*
 * Builds the tool's one-line messages, each tied to the file it concerns.
 */
#include "programs/kvx/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kestova/files/shown_name.h"

namespace kestova::kvx {

Failure::Failure(std::string const& file, std::string const& what)
    : m_message(AboutFile(file, what))
{
}

// Takes a message that is already complete; the public constructor would put a file name before it
// again.
Failure Failure::Passed(std::string message)
{
    Failure failure;
    failure.m_message = std::move(message);
    return failure;
}

// Call it straight after the failing call, before another one can change errno.
std::string SystemReason() { return std::strerror(errno); }

void Notice(std::string const& file, std::string const& what)
{
    std::fprintf(stderr, "kvx: %s: %s\n", ShownName(file).c_str(), what.c_str());
}

}
