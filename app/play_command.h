// `quorvane play --autopilot`: plays the whole game through its screens, from a new or given profile, with
// the play-through autopilot, and says how it went, as a summary or as one JSON object.
//
//   quorvane play --autopilot [--maps N] [--json] [--profile DIR] [--max-minutes M] [--seed S]
//                 [--straight] [--headless] [--size WxH] [--data DIR] [--dead-end-shot FILE]
//
// In a window (when there is a display and no --headless) it plays visibly at normal speed, as an attract
// mode; headless it runs as fast as it can. Exit status 0 when it reached its goal (N maps finished, or by
// default the last map finished and "Coming Soon!" shown) with no dead end, 1 when it did not, 2 for bad
// options.
#pragma once

namespace qv {

// `argv[0]` is "play"; the options follow.
int RunPlayCommand(int argc, char** argv);

// The lines of --help that describe the command.
const char* PlayCommandHelp();

}  // namespace qv
