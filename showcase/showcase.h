// The showcase: one fixed script, played from start to end without input. Each phase is a unit
// of its own, called in this order by RunShowcase.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kestova/pages/geometry.h"
#include "kestova/transitions/catalogue.h"

namespace kestova::showcase {

// Every long-lived object of the script; the script creates and owns them all.
struct Objects {
    std::uint16_t ArchiveHandle = 0;
    std::unique_ptr<Page> StripePage;
    std::unique_ptr<Page> WorkPage;
    std::unique_ptr<Page> SnapshotPage;
    std::vector<std::uint16_t> Image1, Image2, Image3, Image4, Image5, Image6;
    std::vector<std::uint16_t> MirroredImage5;
};

// Mode switch and archive. When the archive cannot be opened, says why on stderr and ends the
// program with status 1.
void Entry(Objects& objects);
void OpeningScene(Objects& objects);
void AssetLoading(Objects& objects);
void FlyBy(Objects& objects);
void TransitionTour(Objects& objects);
void WipeTour(Objects& objects);
// Ends the program.
void Finale(Objects& objects);

// The whole script, on the installed display; ends with EndProgram (platform/host.h), so run it
// inside platform::RunProgram.
void RunShowcase();

// Announces the transition by its name and plays it onto the screen; `cycles` for shakes only.
void Play(Transition transition, Page const& page, std::uint16_t cycles = 0);

// Copies the pixels of a full-screen image block (the 64000 bytes after its 4-byte header) into
// a page. An image array shorter than that gives what it holds, and the rest of the page is 0.
void CopyFullScreenImage(std::vector<std::uint16_t> const& image, Page& page);

}
