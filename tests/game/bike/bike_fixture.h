// A headless bike in empty, weightless space: every step is one fixed step of 0.02 s, and tests decide when
// the wheels touch something by marking them, as a contact report would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/bike/wheel.h"
#include "game/core/rx_manager.h"
#include "scenarios/bike_scenario.h"

namespace qv {

class BikeFixture : public ::testing::Test {
  public:
    explicit BikeFixture(bool weightless = true, bool terrain = false) : scenario(Options(terrain)) {
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        if (weightless) scenario.home().physics()->SetGravity({0.0f, 0.0f});
        subs.push_back(RxManager::flip.Subscribe([this](int n) { flips.push_back(n); }));
        subs.push_back(RxManager::playerDie.Subscribe([this] { ++deaths; }));
        subs.push_back(RxManager::triggerTrap.Subscribe([this] { ++traps; }));
        Step();  // starts every component: the rider moves into its own scene
    }
    ~BikeFixture() override {
        for (auto& s : subs) s.Dispose();
        Log::RemoveSink(sink);
        Log::SetStderr(true);
    }

    static BikeScenarioOptions Options(bool terrain) {
        BikeScenarioOptions o;
        o.terrain = terrain;
        o.audio = true;
        o.start = terrain ? Vec2{0.0f, 0.05f} : Vec2{0.0f, 30.0f};
        return o;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) scenario.engine().Frame(Time::kFixedDeltaTime);
    }
    // Marks both wheels as touching for the coming step.
    void Touch() {
        controller()->wheel1->isJump = false;
        controller()->wheel2->isJump = false;
    }
    // Brings the frame and both wheels to rest.
    void Rest() {
        for (Rigidbody* b : {frame(), wheel(), controller()->wheel2->object().GetComponent<Rigidbody>()}) {
            b->SetVelocity({});
            b->SetAngularVelocity(0.0f);
        }
    }
    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    MotoController* controller() { return scenario.controller(); }
    Rigidbody* frame() { return scenario.frame(); }
    Rigidbody* wheel() { return controller()->wheel.Get(); }

    BikeScenario scenario;
    std::vector<std::string> lines;
    int sink = 0;
    std::vector<int> flips;
    int deaths = 0;
    int traps = 0;
    std::vector<Disposable> subs;
};

}  // namespace qv
