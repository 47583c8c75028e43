// One play of the program that a recording is made of, on a headless display of its own, in
// the folder the recording names.
#pragma once

#include <string>

#include "kestova/platform/headless/headless_display.h"
#include "programs/showcase-record/recording.h"

namespace kestova::recorder {

// Enters a directory for the lifetime of the object and returns to the one before.
class DirectoryVisit {
public:
    DirectoryVisit() = default;
    DirectoryVisit(DirectoryVisit const&) = delete;
    DirectoryVisit& operator=(DirectoryVisit const&) = delete;
    // False and `error` naming the directory when it cannot be entered; an empty name stays here.
    bool enter(std::string const& directory, std::string& error);
    ~DirectoryVisit();

private:
    int m_previous { -1 };
};

// Plays the whole program of `options` (its program and input) on `display`, a fresh one;
// every presented frame goes to `observer`, every marker to `marker_observer`. Gives the
// program's exit status; a live display stays installed after.
int PlayScript(RecordOptions const& options, platform::HeadlessDisplay& display, platform::HeadlessDisplay::Observer observer,
    platform::HeadlessDisplay::MarkerObserver marker_observer = {});

}
