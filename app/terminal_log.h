// The log of the tool commands (ride, play): the log file as always, and only warnings and errors on the
// terminal, so that --json output stays clean.
#pragma once

namespace qv {

void ShowTerminalWarnings();

}  // namespace qv
