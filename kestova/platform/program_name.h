// The name a program's messages on stderr begin with: its file name, as the shell started it.
#pragma once

#include "kestova/platform/language_standard.h"

namespace kestova::platform {

char const* ProgramName();

}
