/*
 * Builds paths beside the preference store's file. An empty string from ProfileDir means no
 * profile and is passed on by the other two, so callers must test for it before opening anything.
 * No file or directory is created here.
 */
#include "game/replay/replay_files.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "game/replay/ride_recording.h"

namespace qv::replay_files {

std::string ProfileDir(Engine& engine) {
    const PreferenceStore* prefs = engine.GetSystem<PreferenceStore>();
    if (!prefs || !prefs->persistent()) return "";
    return std::filesystem::path(prefs->path()).parent_path().string();
}

std::string BestRunPath(Engine& engine, int map) {
    const std::string dir = ProfileDir(engine);
    if (dir.empty()) return "";
    // Map 3 gives ghosts/map3 plus the extension.
    return (std::filesystem::path(dir) / "ghosts" / ("map" + std::to_string(map) + RideRecording::EXTENSION))
        .string();
}

std::string LastRidePath(Engine& engine) {
    const std::string dir = ProfileDir(engine);
    if (dir.empty()) return "";
    return (std::filesystem::path(dir) / "replays" / (std::string("last") + RideRecording::EXTENSION))
        .string();
}

}  // namespace qv::replay_files
