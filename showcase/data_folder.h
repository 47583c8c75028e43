// Where the showcase finds KESTOVA.KVX and shade.ary: the current folder, a folder named with
// -C, or the data files installed with the program (--shipped).
#pragma once

#include <string>

namespace kestova::showcase {

// PREFIX/share/kestova for a program installed as PREFIX/bin/showcase: found from the
// program's own place, so an installed tree works wherever it was put. A program run from
// its build tree, where there is no such folder, gets the build's data folder instead.
std::string ShippedDataFolder();

// Makes `folder` the current one; false and a one-line `error` naming it when it cannot.
bool EnterDataFolder(std::string const& folder, std::string& error);

}
