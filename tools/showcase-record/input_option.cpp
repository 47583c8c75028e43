/*
 * Turns the input script path and program name from the command line into record options. An empty
 * string leaves its option untouched; an unknown name or unreadable script returns false with
 * `error` set.
 */
#include "tools/showcase-record/input_option.h"

namespace kestova::recorder {

bool ApplyInputOptions(std::string const& input_path, std::string const& program, RecordOptions& options, std::string& error)
{
    if (!program.empty()) {
        options.program = ProgramNamed(program);
        if (!options.program) {
            error = "unknown program '" + program + "' (" + ProgramNames() + ")";
            return false;
        }
    }
    if (input_path.empty())
        return true;
    auto script = platform::LoadInputScript(input_path, error);
    if (!script)
        return false;
    options.input = std::move(*script);
    return true;
}

}
