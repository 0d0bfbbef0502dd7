// The real game as a player starts it: the platform (input bound by the game's own bindings file), the
// "Home" scene as it ships, its screens, managers and saved state, run frame by frame. Headless by default,
// drawing frames only when asked (drawing is most of the cost; everything that maps world and screen
// points still behaves as when drawing); in a window when asked. Driven through the input layer as a
// player would, with keys, gamepad buttons or clicks. Shared by the ride and play commands, the whole-game
// tests and the benchmarks.
//
//   HomeGame game({.highestMap = 3});      // a returning player: the home screen opens
//   if (!game.Start(error)) ...;
//   game.Tap(Key::Enter);                  // PLAY
//
// It never touches the player's saved state unless a profile directory is given: by default the game runs
// on a fresh temporary profile that is removed with the HomeGame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/input_codes.h"
#include "engine/math.h"

namespace qv {

class Display;
class GameplayManager;
class Input;
class Scene;
class UIManager;
class UiSystem;

struct HomeGameOptions {
    // Saved as the profile's highest map reached before the game starts (0: as the profile has it). 1 is a
    // new player, who goes straight into map 1; from GameplayManager::LEVEL_START_HOME on the game opens on
    // the home screen.
    int highestMap = 0;
    int width = 640;  // the window the screens lay out in (or the window opened)
    int height = 360;
    bool drawing = false;          // draw every frame (for pixels and screenshots; always on in a window)
    bool drawChangesOnly = false;  // the headless twin redraws only what changed, as a window does
    uint64_t seed = 0x5eed5eedULL;
    std::string profileDir = "";  // empty: a fresh temporary profile, removed afterwards
    std::string dataRoot = "";    // empty: the game's own data
    bool window = false;          // a real window (with sound) instead of the headless twin
    bool recordAudio = false;     // keep the game's mixed sound (AudioSystem::recording), as --record-audio
    bool cheats = false;          // the testers' panel on the home screen, as --cheats
    bool fullscreen = false;
};

class HomeGame {
  public:
    static constexpr int GAMEPAD_ID = 1;  // the pad the first gamepad tap plugs in

    explicit HomeGame(HomeGameOptions options = {});
    ~HomeGame();
    HomeGame(const HomeGame&) = delete;
    HomeGame& operator=(const HomeGame&) = delete;

    // Starts the game and runs until the first loading screen has lifted (a new player is then in map 1,
    // anyone else on home). False, with the reason in `error`, when it cannot start.
    bool Start(std::string& error);

    Engine& engine() { return *engine_; }
    Scene& home() { return *home_; }
    Display& display() { return *display_; }
    Input& input();
    UiSystem& ui();
    UIManager& screens();
    GameplayManager& gameplay();
    const std::filesystem::path& profileDir() const { return profile_; }

    // One frame, as long as the display's pace says (a fixed 1/40 s headless).
    void Frame();
    void Frames(int count);
    void Seconds(double seconds);
    // Runs until no loading screen covers the game (at most a few seconds). False if it never lifted.
    bool UntilUncovered();
    // Runs until the ride's opening card and countdown are over and game time runs (at most a few seconds).
    // False if they never ended.
    bool UntilRiding();
    // A key pressed and let go within one frame, then that frame.
    void Tap(Key key);
    // Held over several frames (a player's press takes a while), then let go and one more frame.
    void Hold(Key key, int frames);
    // The same for a button of the gamepad.
    void Tap(GamepadButton button);
    // A player's click at a window point: pressed on one frame, let go on the next (the click lands as the
    // button is let go).
    void Click(Vec2 at);

    // Frames drawn from now on or not.
    void SetDrawing(bool drawing);
    // A window shows its frames without keeping a copy; from this call on it keeps each (a read-back a
    // frame), for screenshots of a given moment. The headless twin always has its frame.
    void KeepFrames();
    // A pixel of the last frame drawn, and that frame as a PNG (one is drawn first if drawing is off, or in
    // a window that keeps no frames; Pixel then reads that screenshot's frame).
    Color Pixel(int x, int y);
    bool Screenshot(const std::string& path, std::string& error);

  private:
    HomeGameOptions options_;
    bool keepWindowFrames_ = false;
    std::filesystem::path tempProfile_;
    std::filesystem::path profile_;
    std::unique_ptr<Engine> engine_;
    Display* display_ = nullptr;
    Scene* home_ = nullptr;
};

}  // namespace qv
