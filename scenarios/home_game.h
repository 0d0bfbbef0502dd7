// The whole game headless, from the "Home" scene as it ships: the platform (input bound by the game's own
// bindings file), the real screens and managers, and a fresh temporary profile whose highest map reached is
// chosen. Frames are drawn by the headless twin only when asked (it is most of the cost). Driven through the
// input layer as a player would, with keys and gamepad buttons.
//
//   HomeGame game({.highestMap = 3});      // a returning player: the home screen opens
//   if (!game.Start(error)) ...;
//   game.Tap(Key::Enter);                  // PLAY
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/input_codes.h"
#include "engine/math.h"

namespace qv {

class GameplayManager;
class Input;
class UIManager;
class UiSystem;

struct HomeGameOptions {
    // The profile's highest map reached: 1 is a new player, who goes straight into map 1; from
    // GameplayManager::LEVEL_START_HOME on the game opens on the home screen.
    int highestMap = 3;
    int width = 640;  // the window the screens lay out in
    int height = 360;
    bool drawing = false;  // draw every frame (for pixels and screenshots)
    uint64_t seed = 0x5eed5eedULL;
};

class HomeGame {
  public:
    static constexpr int GAMEPAD_ID = 1;  // the pad the first gamepad tap plugs in

    explicit HomeGame(HomeGameOptions options = {});
    ~HomeGame();
    HomeGame(const HomeGame&) = delete;
    HomeGame& operator=(const HomeGame&) = delete;

    // Starts the game and runs until the first loading screen has lifted. False, with the reason in
    // `error`, when it cannot start.
    bool Start(std::string& error);

    Engine& engine() { return *engine_; }
    Input& input();
    UiSystem& ui();
    UIManager& screens();
    GameplayManager& gameplay();

    void Frames(int count);
    void Seconds(double seconds);
    // Runs until no loading screen covers the game (at most a few seconds).
    void UntilUncovered();
    // A key pressed and let go within one frame, then that frame.
    void Tap(Key key);
    // Held over several frames (a player's press takes a while), then let go and one more frame.
    void Hold(Key key, int frames);
    // The same for a button of the gamepad.
    void Tap(GamepadButton button);

    // Frames drawn from now on or not (drawing a frame costs more than running it).
    void SetDrawing(bool drawing);
    // A pixel of the last frame drawn, and that frame as a PNG.
    Color Pixel(int x, int y);
    bool Screenshot(const std::string& path, std::string& error);

  private:
    HomeGameOptions options_;
    std::filesystem::path profile_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace qv
