// A headless game with the bike on the test terrain: the engine, the "Home" scene with its physics stepped
// by PhysicSetting, the terrain, and one bike-and-rider from its template. Shared by tests, benchmarks and
// the autopilot.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"

namespace qv {

class MotoController;
class Object;
class PlayerManager;
class Rigidbody;
class Scene;

struct BikeScenarioOptions {
    std::string bike = "Moto/moto 0";
    Vec2 start{0.0f, 0.05f};  // where the template's root goes (the wheels' bottom)
    bool terrain = true;
    bool audio = false;  // a silent audio system, for rides that check sounds
    uint64_t seed = 0x5eed5eedULL;
};

class BikeScenario {
  public:
    explicit BikeScenario(BikeScenarioOptions options = {});
    ~BikeScenario();
    BikeScenario(const BikeScenario&) = delete;
    BikeScenario& operator=(const BikeScenario&) = delete;

    Engine& engine() { return *engine_; }
    Scene& home() { return *home_; }
    // The bike in play, or null when its template did not load (logged).
    PlayerManager* rider() const;
    MotoController* controller() const;
    Rigidbody* frame() const;

    // Builds another bike-and-rider at `start` (a respawn), destroying the current one first.
    PlayerManager* Respawn(Vec2 start);

  private:
    PlayerManager* Spawn(Vec2 start);
    static void ResetManagers();

    BikeScenarioOptions options_;
    std::unique_ptr<Engine> engine_;
    Scene* home_ = nullptr;
    Object* bike_ = nullptr;
};

}  // namespace qv
