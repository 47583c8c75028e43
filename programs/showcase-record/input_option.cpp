/*
 * Puts the named program and the loaded script into the options, then adds the closing quit, which
 * has to follow the loading.
 */
#include "programs/showcase-record/input_option.h"

namespace kestova::recorder {

std::optional<programs::ToolError> ApplyInputOptions(std::string const& input_path, std::string const& program, RecordOptions& options)
{
    if (!program.empty()) {
        options.program = ProgramNamed(program);
        if (!options.program)
            return programs::UsageError("unknown program '" + program + "' (" + ProgramNames() + ")");
    }
    // An empty path leaves options.input as it was; a named program still gets its quit below, so
    // it can end without a script.
    if (!input_path.empty()) {
        std::string error;
        auto script = platform::LoadInputScript(input_path, error);
        if (!script)
            return programs::Failure(error);
        options.input = std::move(*script);
    }
    // The showcase ends by itself; a program of one's own may wait for input forever.
    if (options.program)
        options.input = platform::WithQuitAtEnd(std::move(options.input), kQuitAfterUs);
    return std::nullopt;
}

}
