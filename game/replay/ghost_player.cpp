/*
 * Rides a saved best run beside the live one. The star-time event only raises pending_; the next
 * Frame calls Begin, which loads the run, builds a GhostRider under the map and shows it at time
 * 0, and later frames advance clock_ and pose it from the run. Without a map, a rider or a
 * readable file, run_ and ghost_ stay empty and those frames do nothing.
 */
#include "game/replay/ghost_player.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/maps/map_manager.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/replay_files.h"
#include "game/replay/ride_poses.h"

namespace qv {

GhostPlayer* GhostPlayer::In(Scene& scene) {
    return scene.FindComponent<GhostPlayer>(true);
}

bool GhostPlayer::Enabled(Engine& engine) {
    const PreferenceStore* prefs = engine.GetSystem<PreferenceStore>();
    // Only the key's presence counts, not its value: when it is absent, or there is no store at
    // all, ghosts are on.
    return !prefs || !prefs->HasKey(PrefKeys::GHOSTS_OFF);
}

void GhostPlayer::SetEnabled(Engine& engine, bool on) {
    PreferenceStore* prefs = engine.GetSystem<PreferenceStore>();
    if (!prefs) return;
    if (on)
        prefs->DeleteKey(PrefKeys::GHOSTS_OFF);
    else
        prefs->SetInt(PrefKeys::GHOSTS_OFF, PrefKeys::PRESENT);
    prefs->Save();
}

void GhostPlayer::OnCreated() {
    RxManager::timeGet3Star.Subscribe([this](int) { pending_ = true; }).AddTo(object());
}

void GhostPlayer::Begin() {
    // The last ride's run and ghost are dropped first, so an early return below leaves nothing to
    // be posed.
    run_.reset();
    ghost_.Reset();
    GameplayManager* gameplay = GameplayManager::Instance();
    MapManager* map = gameplay ? gameplay->map() : nullptr;
    auto* rider = gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr;
    map_ = map;
    clock_ = 0.0f;
    if (!map || !rider) return;
    const int number = gameplay->IsPlayingMap();
    const std::string path = replay_files::BestRunPath(engine(), number);
    if (path.empty() || !std::filesystem::exists(path)) return;
    auto run = std::make_unique<RideRecording>();
    std::string error;
    if (!RideRecording::Load(path, *run, error, number)) {
        Log::Warning("GhostPlayer: no ghost on this ride: " + error);
        RxManager::ActionNotice.Publish("No ghost: " + std::filesystem::path(path).filename().string() +
                                        " cannot be read");
        return;
    }
    run_ = std::move(run);
    // A child of the map: it goes when the map goes.
    Object* holder = map->object().scene().CreateObject("Ghost", &map->object());
    auto* ghost = holder->AddComponent<GhostRider>();
    ghost->Build(ride_poses::RiderParts(*rider), tint);
    ghost_ = ghost->refAs<GhostRider>();
    ghost->Show(run_->At(0.0f));
}

void GhostPlayer::Frame() {
    if (pending_) {
        // The ride's clock starts at this frame, as the recorder's did.
        pending_ = false;
        Begin();
        return;
    }
    GhostRider* ghost = ghost_.Get();
    if (!ghost || !run_) return;
    GameplayManager* gameplay = GameplayManager::Instance();
    // map_ is compared, never followed: once another map is current, the clock stops and the ghost
    // is no longer posed.
    if (!gameplay || gameplay->map() != map_) return;
    clock_ += time().deltaTime;
    // The setting is read on each of these frames, so a switch in mid-ride takes effect; clock_
    // runs on while the ghost is hidden, which keeps it in step when it comes back.
    ghost->SetVisible(Enabled(engine()));
    ghost->Show(run_->At(clock_));
}

}  // namespace qv
