/*
 * Runs the whole game in-process and drives it through the input layer. Start() builds the engine,
 * platform and Home scene, then runs frames until the loading screen lifts; the accessors and the
 * driving methods need that to have succeeded. Everything that advances the game goes through
 * Frame(), except Screenshot(), which may add a frame of zero length. Waits are counted in frames,
 * so a stuck game ends them with false instead of hanging.
 */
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
#include "game/pilot/screen_buttons.h"
#include "game/screens/ride_intro.h"
#include "game/services/reward_reel.h"
#include "game/tools/cheat_panel_install.h"
#include "scenarios/game_managers.h"

namespace qv {
namespace {

constexpr const char* HOME_SCENE = "Scenes/Home";
// The start-up and every loading screen lift in well under a second; more than this means it is stuck.
constexpr double UNCOVER_SECONDS = 20.0;

}  // namespace

HomeGame::HomeGame(HomeGameOptions options) : options_(std::move(options)) {}

HomeGame::~HomeGame() {
    // The order matters: the quit message needs a live engine, the managers are reset once that
    // engine is gone, and the temporary profile goes last because the engine ran with its files in
    // it.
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
        // mkdtemp replaces the XXXXXX inside the string itself, so `pattern` afterwards holds the
        // real path. tempProfile_ is set only on this branch, which keeps the destructor from
        // deleting a directory the caller gave.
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
    platform.display.drawChangesOnly = options_.drawChangesOnly;
    platform.dataRoot = options_.dataRoot;
    platform.profileDir = profile_.string();
    platform.silent = !options_.window;
    platform.recordAudio = options_.recordAudio;
    // A run of its own keeps its analytics with its profile, away from the player's own game.
    platform.analyticsFile = (profile_ / "analytics.jsonl").string();
    if (!InstallPlatform(*engine_, platform, error)) return false;
    InstallRewardedVideo(*engine_);
    display_ = engine_->GetSystem<Display>();
    SetDrawing(options_.window || options_.drawing);
    // Drawing tells the interface the window's size; without it, it is told here.
    ui().SetWindowSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    if (options_.highestMap > 0)
        if (PreferenceStore* prefs = engine_->GetSystem<PreferenceStore>()) {
            // Stored before the scene is loaded, so the game starts with this progress already in
            // its preferences.
            prefs->SetInt(PrefKeys::MAP, options_.highestMap);
            prefs->Save();
        }

    Scene& home = engine_->CreateScene("Home", true);
    if (!Resources::Of(*engine_).LoadSceneDocument(home, HOME_SCENE, nullptr)) {
        error = std::string("the ") + HOME_SCENE + " scene did not load (see the log)";
        return false;
    }
    home_ = &home;
    if (options_.cheats && !InstallCheatPanel(home)) {
        error = "the testers' panel did not install (see the log)";
        return false;
    }
    Frame();
    // A window opens with the first frame: if it could not, there is no screen to wait for.
    if (!display_->failure().empty()) {
        error = "cannot open a window: " + display_->failure();
        return false;
    }
    if (!UntilUncovered()) {
        error = "the first loading screen never lifted";
        return false;
    }
    // screens() and gameplay() dereference these instances without a check, so Start() succeeds
    // only when both exist.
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

void HomeGame::Frame() {
    // The display decides how long the frame lasts, and the engine advances by that time.
    engine_->Frame(display_->WaitForNextFrame(*engine_));
}

void HomeGame::Frames(int count) {
    // A quit request ends the run early, so fewer than `count` frames may pass.
    for (int i = 0; i < count && !engine_->quitRequested(); ++i) Frame();
}

void HomeGame::Seconds(double seconds) {
    // Rounds to the nearest whole frame: at a target rate of 40, 0.52 s is 20.8 frames and runs
    // 21, while 0.51 s is 20.4 and runs 20.
    Frames(static_cast<int>(seconds * engine_->time().targetFrameRate + 0.5));
}

bool HomeGame::UntilUncovered() {
    // A limit in frames, not in clock time: 20 s at a target rate of 40 is 800 frames.
    const int limit = static_cast<int>(UNCOVER_SECONDS * engine_->time().targetFrameRate);
    for (int frame = 0; frame < limit; ++frame) {
        LoadingPanel* cover = home_->FindComponent<LoadingPanel>(true);
        // A cover that is hidden but still has an action waiting counts as covering, so both must
        // be clear.
        if (!cover || (!cover->shown() && !cover->hasAction())) return true;
        Frame();
    }
    return false;
}

bool HomeGame::UntilRiding() {
    const int limit = static_cast<int>(UNCOVER_SECONDS * engine_->time().targetFrameRate);
    for (int frame = 0; frame < limit; ++frame) {
        const RideIntro* intro = home_->FindComponent<RideIntro>(true);
        // A finished or absent intro is not enough: with a time scale of 0 the ride stands still,
        // so the wait goes on until time runs too.
        if ((!intro || !intro->running()) && engine_->time().timeScale != 0.0f) return true;
        Frame();
    }
    return false;
}

void HomeGame::Tap(Key key) {
    // Both events are queued before the frame runs, so the game meets the press and the release in
    // the same frame.
    input().KeyDown(key);
    input().KeyUp(key);
    Frame();
}

void HomeGame::Hold(Key key, int frames) {
    input().KeyDown(key);
    Frames(frames);
    // Let go even when a quit request cut the frames short. Hold(key, 5) normally runs six frames,
    // the last one with the key up.
    input().KeyUp(key);
    Frame();
}

void HomeGame::Tap(GamepadButton button) {
    // A pad is plugged in only when there is none, so later taps reuse it under the same id.
    if (!input().hasGamepad()) input().GamepadAdded(GAMEPAD_ID, "test pad");
    input().GamepadButtonChanged(GAMEPAD_ID, button, true);
    input().GamepadButtonChanged(GAMEPAD_ID, button, false);
    Frame();
}

void HomeGame::Click(Vec2 at) {
    // The tapper carries the press over to the second frame, so both halves of the click finish
    // inside this call.
    Tapper tapper;
    tapper.Tap(input(), at);
    Frame();
    tapper.Step(input());
    Frame();
}

void HomeGame::SetDrawing(bool drawing) {
    if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) render->drawing = drawing;
    // A window shows every frame; reading each back as well would cost a screen's worth of memory and a
    // read-back a frame, so it keeps one only for a screenshot.
    display_->SetKeepFrames(drawing && (!options_.window || keepWindowFrames_));
}

void HomeGame::KeepFrames() {
    // Set before SetDrawing(), which reads it. Passing the current drawing state back in changes
    // only whether frames are kept.
    keepWindowFrames_ = true;
    if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) SetDrawing(render->drawing);
}

Color HomeGame::Pixel(int x, int y) {
    return display_->ReadPixel(x, y);
}

bool HomeGame::Screenshot(const std::string& path, std::string& error) {
    RenderSystem* render = engine_->GetSystem<RenderSystem>();
    // With drawing off there is no current picture, so one frame is drawn for it and drawing is
    // switched off again. The zero step keeps game time from advancing. A window that keeps no
    // frames does the same with keeping; otherwise the last frame is already there to save.
    if (render && !render->drawing) {
        SetDrawing(true);
        engine_->Frame(0.0f);
        SetDrawing(false);
    } else if (options_.window && !keepWindowFrames_) {
        display_->SetKeepFrames(true);
        engine_->Frame(0.0f);
        display_->SetKeepFrames(false);
    }
    return display_->SaveScreenshot(path, error);
}

}  // namespace qv
