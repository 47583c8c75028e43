// The markers of a run as the recorder prints them.
//   --markers  one line each: the time in microseconds and the name ("61420000 WipeTour2")
//   --list     a table for people: time in seconds, frame number, kind, name
#pragma once

#include <string>
#include <vector>

#include "kestova/platform/run_position.h"

namespace kestova::recorder {

std::string MarkerLines(std::vector<platform::PlayedMarker> const& markers);
std::string MarkerTable(std::vector<platform::PlayedMarker> const& markers);

}
