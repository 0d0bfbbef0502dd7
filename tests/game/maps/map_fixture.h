// A headless game for the map tests: the Home scene with its physics world stepped by PhysicSetting, a main
// camera, a preference store in a fresh profile folder, the game's data, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "game/core/gameplay_manager.h"
#include "game/core/physic_setting.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/map_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "scenarios/game_managers.h"

namespace qv {

class MapFixture : public ::testing::Test {
  protected:
    MapFixture() {
        ResetSingletons();
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        Log::SetStderr(getenv("QV_TEST_LOG") != nullptr);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) lines.emplace_back(line);
        });
        profile = std::filesystem::temp_directory_path() /
                  ("qv_maps_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(profile);
        engine->AddSystem(std::make_unique<PreferenceStore>(profile.string()));
        resources = &Resources::Of(*engine);
        resources->SetDataRoot(QV_TEST_DATA_DIR);
        Object* cameraObject = home.CreateObject("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        PhysicSetting::Instance();
    }
    ~MapFixture() override {
        engine.reset();
        ResetSingletons();
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        std::filesystem::remove_all(profile);
    }

    static void ResetSingletons() {
        ResetGameManagers();
        GameplayManager::ResetTunables();
    }

    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // A map root built straight from its template (no gameplay manager involved), started on map `number`.
    MapManager* BuildMap(int number) {
        auto root = resources->Load("Map/Map " + std::to_string(number));
        if (!root) return nullptr;
        Object* copy = root->Instantiate(home);
        MapManager* map = copy ? copy->GetComponent<MapManager>() : nullptr;
        if (map) map->setStartMap(number);
        return map;
    }

    // A dynamic ball tagged "Player" on the rider's layer: what checkpoints and the finish react to.
    Rigidbody* PlayerBall(Vec2 at, Vec2 velocity) {
        Object* ball = home.CreateObject("PlayerBall");
        ball->SetTag("Player");
        ball->SetLayer(9);
        ball->SetPosition({at.x, at.y, 0});
        auto* body = ball->AddComponent<Rigidbody>();
        body->gravityScale = 0.0f;
        auto* circle = ball->AddComponent<CircleCollider>();
        circle->radius = 0.3f;
        body->SetVelocity(velocity);
        return body;
    }

    std::vector<std::string> lines;
    int sink = 0;
    std::filesystem::path profile;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Scene& home = engine->CreateScene("Home", true);
    Resources* resources = nullptr;
    Camera* camera = nullptr;
};

}  // namespace qv
