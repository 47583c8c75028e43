// Whether the user has asked the program to end: the window's close button, SIGINT or
// SIGTERM, or a scripted quit. A program that reads input asks this in its loop and ends
// itself (platform::EndProgram, or by returning); a second request ends it regardless.
#pragma once

#include "kestova/platform/language_standard.h"

namespace kestova {

bool QuitRequested();

}
