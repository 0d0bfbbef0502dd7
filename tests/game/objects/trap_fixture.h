// A headless run of the game's world for the level objects: the "Home" scene with its physics stepped by
// the game's PhysicSetting, and a few builders for bodies, trigger areas and test riders (dynamic bodies
// tagged "Player", "Motor" or "Wheel" that drive through the objects before the real bike is in).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/core/physic_setting.h"
#include "game/core/rx_manager.h"
#include "game/game_components.h"

namespace qv::test {

class TrapFixture : public ::testing::Test {
  protected:
    static constexpr int FPS = 40;

    TrapFixture() {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        PhysicSetting::ResetForTests();
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        home.CreateObject("PhysicSetting")->AddComponent<PhysicSetting>();
        shakes = RxManager::ShakeCamera.Subscribe([this] { ++shakeCount; });
        traps = RxManager::triggerTrap.Subscribe([this] { ++trapCount; });
    }
    ~TrapFixture() override {
        shakes.Dispose();
        traps.Dispose();
        engine.reset();
        PhysicSetting::ResetForTests();
        Log::RemoveSink(sink);
        Log::SetStderr(true);
    }

    PhysicsWorld& world() { return *home.physics(); }
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * FPS + 0.5f)); }
    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // An object built outside the scene, so that fields can be set before its components are created.
    static std::unique_ptr<Object> Loose(const std::string& name, Vec2 at) {
        auto o = std::make_unique<Object>(name, nullptr);
        o->SetLocalPosition({at.x, at.y});
        return o;
    }
    Object* Enter(std::unique_ptr<Object> o) { return home.Adopt(std::move(o)); }

    // A body with a circle collider.
    Object* Body(const std::string& name, Vec2 at, RigidbodyType type, float radius = 0.3f,
                 const std::string& tag = "Untagged") {
        auto o = Loose(name, at);
        o->SetTag(tag);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->bodyType = type;
        o->AddComponent<CircleCollider>()->radius = radius;
        return Enter(std::move(o));
    }
    // A test rider: a weightless-in-gravity dynamic body with the given tag, driving at `velocity`.
    Object* Rider(const std::string& tag, Vec2 at, Vec2 velocity) {
        auto o = Loose("rider " + tag, at);
        o->SetTag(tag);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->gravityScale = 0.0f;
        rb->initialVelocity = velocity;
        o->AddComponent<CircleCollider>()->radius = 0.3f;
        return Enter(std::move(o));
    }
    // A box trigger area on a loose object (no body of its own).
    static BoxCollider* Area(Object& o, Vec2 size = {1, 1}) {
        auto* box = o.AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return box;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Scene& home = engine->CreateScene("Home", true);
    std::vector<std::string> lines;
    int sink = 0;
    int shakeCount = 0, trapCount = 0;
    Disposable shakes, traps;
};

}  // namespace qv::test
