// Where recordings live in the player's profile: the best run of each map (its ghost) and the last ride
// finished.
//   <profile>/ghosts/map<N>.qvride
//   <profile>/replays/last.qvride
#pragma once

#include <string>

namespace qv {

class Engine;

namespace replay_files {

// The profile directory (beside the saved state), or "" when the game keeps no profile.
std::string ProfileDir(Engine& engine);
std::string BestRunPath(Engine& engine, int map);
std::string LastRidePath(Engine& engine);

}  // namespace replay_files
}  // namespace qv
