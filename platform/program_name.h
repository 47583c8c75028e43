// The name a program's messages on stderr begin with: its file name, as the shell started it.
#pragma once

namespace kestova::platform {

char const* ProgramName();

}
