// `quorvane ride`: rides one map headless, from an inputs file or with the autopilot, and says what
// happened, as a summary or as one JSON object.
//
//   quorvane ride --map N (--inputs FILE | --autopilot) [--json] [--max-seconds S] [--profile DIR]
//                 [--record FILE]
//
// Exit status 0 whenever the ride ran (finished or not), 2 for bad options, a bad inputs file or an unknown
// map, 1 when the game itself could not start.
#pragma once

namespace qv {

// `argv[0]` is "ride"; the options follow.
int RunRideCommand(int argc, char** argv);

// The lines of --help that describe the command.
const char* RideCommandHelp();

}  // namespace qv
