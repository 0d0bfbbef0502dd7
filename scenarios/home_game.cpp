#include "scenarios/home_game.h"

#include <unistd.h>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/platform_setup.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "engine/ui/ui_system.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/core/pref_keys.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "scenarios/game_managers.h"

namespace qv {
namespace {

constexpr const char* HOME_SCENE = "Scenes/Home";
constexpr double UNCOVER_SECONDS = 10.0;  // a loading screen lifts in well under a second

}  // namespace

HomeGame::HomeGame(HomeGameOptions options) : options_(options) {}

HomeGame::~HomeGame() {
    if (engine_) engine_->SendApplicationQuit();
    engine_.reset();
    ResetGameManagers();
    if (!profile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
    }
}

bool HomeGame::Start(std::string& error) {
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    // A fresh run of the game: its managers live and die with this engine.
    ResetGameManagers();

    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a temporary profile under " + std::filesystem::temp_directory_path().string();
        return false;
    }
    profile_ = pattern;

    engine_ = std::make_unique<Engine>(options_.seed);
    PlatformOptions platform;
    platform.display.headless = true;
    platform.display.width = options_.width;
    platform.display.height = options_.height;
    platform.profileDir = profile_.string();
    platform.silent = true;
    if (!InstallPlatform(*engine_, platform, error)) return false;
    SetDrawing(options_.drawing);
    // Drawing tells the interface the window's size; without it, it is told here.
    engine_->GetSystem<UiSystem>()->SetWindowSize(
        {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    engine_->GetSystem<PreferenceStore>()->SetInt(PrefKeys::MAP, options_.highestMap);

    Scene& home = engine_->CreateScene("Home", true);
    if (!Resources::Of(*engine_).LoadSceneDocument(home, HOME_SCENE, nullptr)) {
        error = std::string("the ") + HOME_SCENE + " scene did not load (see the log)";
        return false;
    }
    engine_->RunFrames(1);
    UntilUncovered();
    if (!GameplayManager::Instance() || !UIManager::Instance()) {
        error = "the Home scene has no GameplayManager or UIManager";
        return false;
    }
    return true;
}

Input& HomeGame::input() {
    return *engine_->GetSystem<Input>();
}
UiSystem& HomeGame::ui() {
    return *engine_->GetSystem<UiSystem>();
}
UIManager& HomeGame::screens() {
    return *UIManager::Instance();
}
GameplayManager& HomeGame::gameplay() {
    return *GameplayManager::Instance();
}

void HomeGame::Frames(int count) {
    engine_->RunFrames(count);
}

void HomeGame::Seconds(double seconds) {
    engine_->RunFrames(static_cast<int>(seconds * engine_->time().targetFrameRate + 0.5));
}

void HomeGame::UntilUncovered() {
    const int limit = static_cast<int>(UNCOVER_SECONDS * engine_->time().targetFrameRate);
    for (int frame = 0; frame < limit; ++frame) {
        LoadingPanel* cover = engine_->scenes().front()->FindComponent<LoadingPanel>(true);
        if (!cover || (!cover->shown() && !cover->hasAction())) return;
        engine_->RunFrames(1);
    }
}

void HomeGame::Tap(Key key) {
    input().KeyDown(key);
    input().KeyUp(key);
    engine_->RunFrames(1);
}

void HomeGame::Hold(Key key, int frames) {
    input().KeyDown(key);
    engine_->RunFrames(frames);
    input().KeyUp(key);
    engine_->RunFrames(1);
}

void HomeGame::Tap(GamepadButton button) {
    if (!input().hasGamepad()) input().GamepadAdded(GAMEPAD_ID, "test pad");
    input().GamepadButtonChanged(GAMEPAD_ID, button, true);
    input().GamepadButtonChanged(GAMEPAD_ID, button, false);
    engine_->RunFrames(1);
}

void HomeGame::SetDrawing(bool drawing) {
    if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) render->drawing = drawing;
}

Color HomeGame::Pixel(int x, int y) {
    return engine_->GetSystem<Display>()->ReadPixel(x, y);
}

bool HomeGame::Screenshot(const std::string& path, std::string& error) {
    return engine_->GetSystem<Display>()->SaveScreenshot(path, error);
}

}  // namespace qv
