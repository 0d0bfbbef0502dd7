// `quorvane ride`: rides one map headless, from an inputs file or with the autopilot, and says what
// happened, as a summary or as one JSON object.
//
//   quorvane ride --map N (--inputs FILE | --autopilot) [--json] [--max-seconds S] [--profile DIR]
//                 [--record FILE]
//
// Exit status 0 whenever the ride ran (finished or not), 2 for bad options, a bad inputs file or an unknown
// map, 1 when the game itself could not start.
//
//   quorvane ride (--all | --maps A-B) --autopilot [--json] [--max-seconds S] [--profile DIR]
//
// rides the maps in turn, each in a fresh game, and prints a table of them and the totals (with --json one
// object: "maps", the single rides' objects, and the totals). Exit status 0 when every map was finished, 1
// when one was not (or did not start), 2 for bad options.
#pragma once

namespace qv {

// `argv[0]` is "ride"; the options follow.
int RunRideCommand(int argc, char** argv);

// The lines of --help that describe the command.
const char* RideCommandHelp();

}  // namespace qv
