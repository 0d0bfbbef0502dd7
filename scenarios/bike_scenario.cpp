#include "scenarios/bike_scenario.h"

#include "engine/audio/audio_system.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/physic_setting.h"
#include "game/game_components.h"
#include "game/objects/smart_pool.h"
#include "scenarios/game_managers.h"
#include "scenarios/test_terrain.h"

namespace qv {
namespace {

// The synthesized clips, made once per process and shared by every bike scenario after the first: a clip
// is never changed once made, and making the set is most of a silent scenario's start.
const AudioLibrary& SynthesizedClips() {
    static const AudioLibrary clips = [] {
        AudioLibrary made;
        made.AddSynthesizedClips();
        return made;
    }();
    return clips;
}

}  // namespace

BikeScenario::BikeScenario(BikeScenarioOptions options) : options_(std::move(options)) {
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    ResetManagers();
    engine_ = std::make_unique<Engine>(options_.seed);
    home_ = &engine_->CreateScene(PhysicSetting::GAME_SCENE, true);
    if (options_.audio) {
        AudioSystemOptions audio;
        audio.silent = true;
        audio.synthesizeClips = false;
        AudioLibrary& library = engine_->AddSystem(std::make_unique<AudioSystem>(audio))->library();
        for (const std::string& name : SynthesizedClips().Names())
            library.Add(name, SynthesizedClips().Find(name));
    }
    home_->CreateObject("PhysicSetting")->AddComponent<PhysicSetting>();
    if (options_.terrain) TestTerrain::Build(*home_);
    Spawn(options_.start);
}

BikeScenario::~BikeScenario() {
    engine_.reset();
    ResetManagers();
}

void BikeScenario::ResetManagers() {
    // Each scenario is a fresh run of the game: its managers live and die with its engine.
    ResetGameManagers();
}

PlayerManager* BikeScenario::Spawn(Vec2 start) {
    auto bike = Resources::Of(*engine_).Load(options_.bike);
    bike_ = bike ? bike->Instantiate(*home_, Vec3{start, 0.0f}, Vec3{}) : nullptr;
    return rider();
}

PlayerManager* BikeScenario::Respawn(Vec2 start) {
    if (PlayerManager* current = rider()) current->Destroy();
    return Spawn(start);
}

PlayerManager* BikeScenario::rider() const {
    return bike_ && !bike_->isDestroyed() ? bike_->GetComponent<PlayerManager>() : nullptr;
}

MotoController* BikeScenario::controller() const {
    PlayerManager* r = rider();
    return r ? r->motoControl.Get() : nullptr;
}

Rigidbody* BikeScenario::frame() const {
    PlayerManager* r = rider();
    return r ? r->moto.Get() : nullptr;
}

}  // namespace qv
