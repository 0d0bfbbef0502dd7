#include "scenarios/home_game.h"

#include <unistd.h>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/platform_setup.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "engine/ui/ui_system.h"
#include "game/core/loading_panel.h"
#include "game/game_components.h"
#include "game/services/reward_reel.h"
#include "scenarios/game_managers.h"

namespace qv {
namespace {

constexpr const char* HOME_SCENE = "Scenes/Home";
// The start-up (loading cover, first map) takes well under a second; more than this means it is stuck.
constexpr double START_UP_SECONDS = 20.0;

}  // namespace

HomeGame::HomeGame(HomeGameOptions options) : options_(std::move(options)) {}

HomeGame::~HomeGame() {
    if (engine_) engine_->SendApplicationQuit();
    engine_.reset();
    // Each run is a fresh run of the game: its managers live and die with its engine.
    ResetGameManagers();
    if (!tempProfile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempProfile_, ignored);
    }
}

bool HomeGame::Start(std::string& error) {
    if (engine_) return home_ != nullptr;
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    ResetGameManagers();

    profile_ = options_.profileDir;
    if (profile_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-game-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error =
                "cannot make a temporary profile under " + std::filesystem::temp_directory_path().string();
            return false;
        }
        tempProfile_ = pattern;
        profile_ = pattern;
    }

    engine_ = std::make_unique<Engine>(options_.seed);
    PlatformOptions platform;
    platform.display.headless = !options_.window;
    platform.display.width = options_.width;
    platform.display.height = options_.height;
    platform.display.fullscreen = options_.fullscreen;
    platform.dataRoot = options_.dataRoot;
    platform.profileDir = profile_.string();
    platform.silent = !options_.window;
    // A run on a temporary profile keeps its analytics with it, away from the player's own.
    if (!tempProfile_.empty()) platform.analyticsFile = (tempProfile_ / "analytics.jsonl").string();
    if (!InstallPlatform(*engine_, platform, error)) return false;
    InstallRewardedVideo(*engine_);
    display_ = engine_->GetSystem<Display>();
    SetDrawing(options_.window || options_.drawing);
    // The interface lays out for the picture's size even while nothing is drawn.
    if (UiSystem* ui = engine_->GetSystem<UiSystem>())
        ui->SetWindowSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});

    Scene& home = engine_->CreateScene("Home", true);
    if (!Resources::Of(*engine_).LoadSceneDocument(home, HOME_SCENE, nullptr)) {
        error = std::string("the ") + HOME_SCENE + " scene did not load (see the log)";
        return false;
    }
    home_ = &home;
    return true;
}

void HomeGame::Frame() {
    engine_->Frame(display_->WaitForNextFrame(*engine_));
}

bool HomeGame::RunStartUp() {
    const int startFrames = static_cast<int>(START_UP_SECONDS * engine_->time().targetFrameRate);
    for (int frame = 0; frame < startFrames; ++frame) {
        Frame();
        LoadingPanel* cover = home_->FindComponent<LoadingPanel>(true);
        if (!cover || (!cover->shown() && !cover->hasAction())) return true;
    }
    return false;
}

void HomeGame::SetDrawing(bool on) {
    if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) render->drawing = on;
    display_->SetKeepFrames(on);
}

bool HomeGame::SaveScreenshot(const std::string& path, std::string& error) {
    RenderSystem* render = engine_->GetSystem<RenderSystem>();
    if (render && !render->drawing) {
        SetDrawing(true);
        engine_->Frame(0.0f);
        SetDrawing(false);
    }
    return display_->SaveScreenshot(path, error);
}

}  // namespace qv
