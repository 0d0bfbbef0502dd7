// The real game as a player starts it: the platform, the "Home" scene as the game ships it, its screens,
// managers and saved state, run frame by frame. Headless by default and without drawing (nobody looks at
// the frames; everything that maps world and screen points still behaves as when drawing); in a window when
// asked. Shared by the ride and play commands, the whole-game tests and the benchmarks.
//
//   HomeGame game({});
//   if (!game.Start(error)) ...;
//   game.Frame();                       // one frame, at the display's pace
//
// It never touches the player's saved state unless a profile directory is given: by default the game runs
// on a fresh temporary profile that is removed with the HomeGame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/display.h"

namespace qv {

class Scene;

struct HomeGameOptions {
    std::string profileDir;  // empty: a fresh temporary profile, removed afterwards
    std::string dataRoot;    // empty: the game's own data
    uint64_t seed = 0x5eed5eedULL;
    bool window = false;   // a real window (with sound) instead of the headless twin
    bool drawing = false;  // draw the frames (always on in a window)
    bool fullscreen = false;
    int width = 1280;  // window or image size
    int height = 720;
};

class HomeGame {
  public:
    explicit HomeGame(HomeGameOptions options);
    ~HomeGame();
    HomeGame(const HomeGame&) = delete;
    HomeGame& operator=(const HomeGame&) = delete;

    // Starts the engine and loads the Home scene; the game's own start-up (the first loading screen) runs
    // in the frames that follow. False, with the reason in `error`, when the game cannot start.
    bool Start(std::string& error);
    // One frame: as long as the display's pace says (a fixed 1/40 s headless).
    void Frame();
    // Frames until the first loading screen has lifted (a new player is then in map 1, anyone else on
    // home). False if it has not lifted after a generous while.
    bool RunStartUp();
    // Turns drawing on or off (a headless run draws only when it wants a picture).
    void SetDrawing(bool on);
    // Writes the last frame drawn as a PNG (draws one first if drawing is off).
    bool SaveScreenshot(const std::string& path, std::string& error);

    Engine& engine() { return *engine_; }
    Scene& home() { return *home_; }
    Display& display() { return *display_; }
    const std::filesystem::path& profileDir() const { return profile_; }

  private:
    HomeGameOptions options_;
    std::filesystem::path tempProfile_;
    std::filesystem::path profile_;
    std::unique_ptr<Engine> engine_;
    Display* display_ = nullptr;
    Scene* home_ = nullptr;
};

}  // namespace qv
