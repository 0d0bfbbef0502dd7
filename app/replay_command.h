// `quorvane replay FILE`: plays a recorded ride (a best run from a profile's ghosts/ or a replays/ file) on
// its map, in a window at normal speed when there is a display, else headless as fast as it can.
//
//   quorvane replay FILE [--screenshot PNG] [--at SECONDS] [--headless] [--size WxH] [--data DIR]
//
// --screenshot writes the frame at --at seconds into the replay (default: its end). Exit status 0 when the
// replay played, 2 for bad options or a file that cannot be played (the message names it and says why).
#pragma once

namespace qv {

// `argv[0]` is "replay"; the file and options follow.
int RunReplayCommand(int argc, char** argv);

// The lines of --help that describe the command.
const char* ReplayCommandHelp();

}  // namespace qv
