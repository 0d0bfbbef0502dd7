// A headless run of the game's Home scene for the level objects: the physics setting steps the world, pieces
// are built from inline template text (as a map would carry them), and a test body tagged "Player" or
// "Motor" is pushed through their trigger areas.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "game/core/physic_setting.h"
#include "game/game_components.h"

namespace qv {

class ObjectsFixture : public ::testing::Test {
  protected:
    ObjectsFixture() {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        PhysicSetting::ResetForTests();
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) lines.emplace_back(line);
        });
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("qv_objects_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        home.CreateObject("PhysicSetting")->AddComponent<PhysicSetting>();
    }
    ~ObjectsFixture() override {
        engine.reset();
        PhysicSetting::ResetForTests();
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Builds a piece from template text into the Home scene (templates it instances come from data/).
    Object* Build(const std::string& json) {
        auto file = dir / ("piece" + std::to_string(pieces++) + ".json");
        std::ofstream(file) << json;
        auto piece = Resources::Of(*engine).LoadFile(file.string());
        EXPECT_TRUE(piece) << (lines.empty() ? std::string("(nothing logged)") : lines.back());
        return piece ? piece->Instantiate(home) : nullptr;
    }

    // A dynamic box that floats (no gravity) until it is put somewhere: the entrant of the trigger tests.
    Object* Entrant(const std::string& tag, Vec2 at = {-50.0f, -50.0f}) {
        Object* o = home.CreateObject("entrant " + tag);
        o->SetTag(tag);
        o->SetPosition(Vec3(at));
        auto* body = o->AddComponent<Rigidbody>();
        body->SetGravityScale(0.0f);
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
        return o;
    }

    // Puts the entrant at a point; its trigger enters arrive after the next physics step.
    void Enter(Object* entrant, Vec2 at) {
        entrant->SetPosition(Vec3(at));
        entrant->GetComponent<Rigidbody>()->SetVelocity({});
    }

    // Runs whole frames until at least `seconds` more of game time have passed.
    void RunSeconds(double seconds) {
        const double end = engine->time().time + seconds - 1e-6;
        while (engine->time().time < end) engine->RunFrames(1);
    }
    // Runs single frames until `done` holds or `limit` seconds pass; returns the game time it held at.
    template <class F>
    double RunUntil(F&& done, double limit = 30.0) {
        const double end = engine->time().time + limit;
        while (!done() && engine->time().time < end) engine->RunFrames(1);
        return engine->time().time;
    }
    uint64_t physicsSteps() const { return home.physics()->stepCount(); }

    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
    int sink = 0;
    std::filesystem::path dir;
    int pieces = 0;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Scene& home = engine->CreateScene("Home", true);
};

}  // namespace qv
