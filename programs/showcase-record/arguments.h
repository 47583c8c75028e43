// Checks of the recorder's arguments that CLI11 cannot say in words: one line each, for a
// usage error (exit status 2).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "programs/showcase-record/recording.h"

namespace kestova::recorder {

// A number of seconds: a finite decimal number, 0 or more; nothing for anything else
// ("nan", "inf", "-1", "1e", "").
std::optional<double> ParseSeconds(std::string const& text);

// "" when no output of `options` is the same file as one of the files that the run reads
// (KESTOVA.KVX and shade.ary in its directory, found as the script finds them, and the input
// script when one is named), else the line to print. The outputs are the files named, every
// frame picture already in the --frames folder, and standard output when the trace or
// (`prints`) a marker listing goes there.
std::string CheckOutputsAreNotInputs(RecordOptions const& options, std::string const& input_script, bool prints = false);

// "" when no two outputs of `options` name one file (nor one a frame picture of --frames),
// else the line to print for a usage error. `to_standard_output` names what writes there
// ("--trace -", "--markers"; "" for nothing): standard output is then an output too, the
// same file as any name of what the shell pointed it at.
std::string CheckOutputsAreDistinct(RecordOptions const& options, std::string const& to_standard_output = {});

// "" unless the output `path` of `option` is the file that standard output goes to, which
// `to_standard_output` writes (a device, as a terminal, takes any number of outputs); else the
// line to print for a usage error.
std::string CheckNotStandardOutput(char const* option, std::string const& path, std::string const& to_standard_output);

// Fits --from and --to to a run of `run_seconds`: "" and `to` cleared when it lies past the
// end (said in `note`), or the line to print when --from lies at or past the end.
std::string FitToRun(double from, std::optional<double>& to, double run_seconds, std::string& note);

}
