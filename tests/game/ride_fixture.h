// A headless run of the game for the ride-core tests: the Home scene with physics, a preference store and a
// data folder of tiny map, segment and bike templates in a temporary directory, the skin catalogue of the
// game's own data, and recording doubles of the analytics, attribution and video services.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/services/analytics_service.h"
#include "engine/services/rewarded_video_service.h"
#include "game/core/clock.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"
#include "game/core/rider_root.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "game/maps/back_ground_manager.h"
#include "game/objects/smart_pool.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "scenarios/game_managers.h"

namespace qv {

// The root of a test bike: counts how often riders are taken away.
class TestRider : public Component, public RiderRoot {
  public:
    // Static, so the count outlives the riders it counts. It is shared by the whole process, which
    // is why ResetRun sets it back to zero.
    static inline int destroyed = 0;
    // No fields to read, so the template needs to give only the component's type.
    static void Reflect(Fields<TestRider>&) {}
    void Destroy() override {
        ++destroyed;
        object().scene().Destroy(object());
    }
    // WriteBike puts this child one unit above the bike's root.
    Object* CameraTarget() const override { return object().FindChild("Target"); }
};

// Every event of both services, "name {json}" in the order sent.
class RecordingAnalytics : public AnalyticsService {
  public:
    // Borrowed from the fixture and used without a check, so it must be set before the first event
    // is sent.
    std::vector<std::string>* events = nullptr;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        Json j = Json::object();
        // Each value goes in with its own type, so a number stays unquoted. An event without
        // parameters is recorded as its name followed by {}.
        for (auto& p : parameters) std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
        events->push_back(name + " " + j.dump());
    }
};
class RecordingAttribution : public AttributionService {
  public:
    // The fixture points this at the same list as the analytics double, so the order between the
    // two services is kept. The parameters are dropped here and the entry is the bare name.
    std::vector<std::string>* events = nullptr;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>&) override {
        events->push_back(name);
    }
};

// A video service that always has a video; Watch/Close play one showing to its end.
class ReadyVideo : public RewardedVideoService {
  public:
    // Watch and Close call through this pointer without a check, so the game must have called
    // SetListener first.
    RewardedVideoListener* listener = nullptr;
    int shown = 0;
    std::vector<double> loadTimes;  // game time of every load request
    bool ready = true;
    // Finishes inside the call, so no frames are needed before the service counts as initialized.
    void Initialize(const std::string&, std::function<void()> done) override { done(); }
    void SetListener(RewardedVideoListener* l) override { listener = l; }
    void Load(const std::string&) override {
        // A request made while no engine is current leaves no entry, as there is no game time to
        // note.
        if (Engine* e = Engine::Current()) loadTimes.push_back(e->time().time);
    }
    bool IsReady(const std::string&) const override { return ready; }
    // Only counts. The listener hears nothing until the test calls Watch or Close, which lets a
    // test look at the game while a video is open.
    void Show(const std::string&) override { ++shown; }
    // The reward arrives between the display and the hiding, so a listener that acts on hiding
    // already knows of it.
    void Watch() {
        listener->OnRewardedAdDisplayed();
        listener->OnRewardedAdReceivedReward();
        listener->OnRewardedAdHidden();
    }
    // The same showing without the reward, as when the player leaves early.
    void Close() {
        listener->OnRewardedAdDisplayed();
        listener->OnRewardedAdHidden();
    }
};

// The constructor prepares the data folder, the engine and an empty Home scene. Tests then call
// StartGame, or BuildHome and Run when they need to act before the first frame.
class RideFixture : public ::testing::Test {
  protected:
    RideFixture() {
        // The templates name their components by type, so all types must be registered before a
        // map or bike is built.
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        ComponentRegistry::Global().Add<TestRider>("TestRider");
        // Clears what an earlier test in the same process left in static state, before any manager
        // of this run exists.
        ResetRun();
        Log::SetStderr(false);
        // Keeps lines of all levels, so Logged can look for warnings as well as errors.
        sink = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });

        root = std::filesystem::temp_directory_path() /
               ("qv_ride_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        // copy_file does not create missing directories, so the target folder has to exist first.
        std::filesystem::create_directories(root / "data" / "skins");
        std::filesystem::copy_file(std::string(QV_TEST_DATA_DIR) + "/skins/skins.json",
                                   root / "data" / "skins" / "skins.json");
        // Only these maps and bikes exist in the test data. A test that needs another number must
        // write it itself.
        for (int m : {1, 2, 3, 7, 80}) WriteMap(m);
        for (int skin : {0, 5}) WriteBike(skin);
        // The first checkpoint sits at the end of segment 0 and leads into segment 1.
        Write("CheckPoint/Map 1/Checkpoint0", R"({"version": 1, "name": "Segment 0",
            "children": [{"name": "Check", "position": [45, 1], "components": [{"type": "CheckpointControl"}]}]})");
        Write("CheckPoint/Map 1/Checkpoint1", R"({"version": 1, "name": "Segment 1", "position": [46, 0]})");

        engine = std::make_unique<Engine>();
        // The engine owns the systems. The pointers kept here are borrowed and end with it.
        prefs = engine->AddSystem(std::make_unique<PreferenceStore>((root / "profile").string()));
        engine->AddSystem(std::make_unique<Resources>((root / "data").string()));
        analytics = engine->AddSystem(std::make_unique<RecordingAnalytics>());
        analytics->events = &events;
        engine->AddSystem(std::make_unique<RecordingAttribution>())->events = &events;
        home = &engine->CreateScene("Home", true);
    }
    ~RideFixture() override {
        // The engine goes first, while the sink, the event list and the files are still there. The
        // reset of static state follows, so it also covers whatever the components change while
        // they are torn down.
        engine.reset();
        ResetRun();
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        std::filesystem::remove_all(root);
    }

    static void ResetRun() {
        ResetGameManagers();
        GameplayManager::ResetTunables();
        Clock::SetSource({});
        TestRider::destroyed = 0;
    }

    // The path is relative to the data folder and has no extension: "Map/Map 1" becomes
    // data/Map/Map 1.json. The stream is a temporary that closes at the end of its statement, so
    // the file is complete on return.
    void Write(const std::string& path, const std::string& text) {
        auto file = root / "data" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Map m: stars below 30/45/60 s, background m % 2 + 1, the start at (3, 2).
    void WriteMap(int m) {
        // Map 7 gets background 7 % 2 + 1 = 2 and map 80 gets background 1.
        Write("Map/Map " + std::to_string(m), R"({"version": 1, "name": "Map )" + std::to_string(m) +
                                                  R"(", "components": [{"type": "MapManager",
                  "backGroundId": )" + std::to_string(m % 2 + 1) +
                                                  R"(, "timeGet1Star": 60, "timeGet2Star": 45,
                  "timeGet3Star": 30}], "children": [{"name": "Start", "position": [3, 2],
                  "components": [{"type": "StartPoint"}]}]})");
    }
    void WriteBike(int skin) {
        // The template's name matters, since Rider looks for a child called "moto 0".
        Write("Moto/moto " + std::to_string(skin), R"({"version": 1, "name": "moto )" + std::to_string(skin) +
                                                       R"(", "components": [{"type": "TestRider"}],
                  "children": [{"name": "Target", "position": [0, 1]}]})");
    }

    // The Home scene as the game builds it: loading panel, camera with its follow, the managers.
    void BuildHome() {
        Object* canvas = home->CreateObject("Canvas");
        home->CreateObject("LoadingPanel", canvas)->AddComponent<LoadingPanel>();
        Object* camera = home->CreateObject("Main Camera");
        camera->AddComponent<Camera>();
        follow = camera->AddComponent<CameraFollow>();
        world = home->CreateObject("World");
        home->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
        home->CreateObject("Ads")->AddComponent<AdsManager>();
        home->CreateObject("UI")->AddComponent<UIManager>();
        Object* managers = home->CreateObject("GameplayManager");
        gameplay = managers->AddComponent<GameplayManager>();
        // The camera and the parent are set before any frame runs. Rider searches the same world
        // object that is given as the parent here.
        gameplay->cam = follow->refAs<CameraFollow>();
        gameplay->parent = world->ref();
    }
    // Builds Home and runs until the first loading screen has done its work.
    void StartGame() {
        BuildHome();
        Run(0.5f);
    }
    // Counts 40 frames to the second and adds a half to round to the nearest frame: 0.5 s gives 20
    // frames, and 0.31 s gives 12.4, so 12.
    void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds * 40.0f + 0.5f)); }

    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Events whose text starts with `prefix`.
    std::vector<std::string> Events(const std::string& prefix = "") const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the text, and an empty prefix
        // matches every event.
        for (auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // Finds the bike of skin 0 only, and needs the world object that BuildHome creates.
    Object* Rider() const { return world->FindChild("moto 0"); }

    std::filesystem::path root;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    int sink = 0;
    std::unique_ptr<Engine> engine;
    PreferenceStore* prefs = nullptr;
    RecordingAnalytics* analytics = nullptr;
    // The scene exists from the constructor on. The three pointers below it stay null until
    // BuildHome.
    Scene* home = nullptr;
    Object* world = nullptr;
    CameraFollow* follow = nullptr;
    GameplayManager* gameplay = nullptr;
};

}  // namespace qv
