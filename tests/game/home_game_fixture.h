// The whole-game tests' fixture: the real game (scenarios/home_game.h) on a profile folder of the test's
// own, removed afterwards, the log kept off the terminal, and what a player does to it: clicks where the
// buttons are drawn, and waiting for something to happen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "game/pilot/screen_buttons.h"
#include "scenarios/home_game.h"

namespace qv {

class HomeGameFixture : public ::testing::Test {
  protected:
    HomeGameFixture() {
        Log::SetStderr(false);
        std::filesystem::remove_all(profile);
    }
    ~HomeGameFixture() override {
        game.reset();
        std::filesystem::remove_all(profile);
        Log::SetStderr(true);
    }

    // Starts the game on the test's profile, kept from one start to the next within the test (unless the
    // options name another).
    void StartGame(HomeGameOptions options = {}) {
        if (options.profileDir.empty()) options.profileDir = profile.string();
        game.reset();
        game = std::make_unique<HomeGame>(options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
    }

    void Frames(int n) { game->Frames(n); }
    // Runs until `done` holds, at most `seconds` of frames; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40); ++i) {
            if (done()) return true;
            game->Frame();
        }
        return done();
    }

    bool CanClick(const std::string& suffix) { return FindButton(PressableButtons(game->engine()), suffix); }
    // Clicks the button whose path ends with `suffix` as a player would, where it is drawn, then runs
    // `framesAfterClick` frames. A button that cannot be clicked fails the test, naming what could be.
    bool Click(const std::string& suffix) {
        const auto buttons = PressableButtons(game->engine());
        const ScreenButton* b = FindButton(buttons, suffix);
        if (!b) {
            ADD_FAILURE() << "'" << suffix << "' cannot be clicked; " << Describe(buttons);
            return false;
        }
        ClickAt(b->at);
        return true;
    }
    void ClickAt(Vec2 at) {
        game->Click(at);
        Frames(framesAfterClick);
    }
    static std::string Describe(const std::vector<ScreenButton>& buttons) {
        std::string out = "buttons that can be clicked:";
        for (const ScreenButton& b : buttons) out += " '" + b.path + "'";
        return out;
    }
    Input& input() { return game->input(); }

    std::filesystem::path profile = std::filesystem::temp_directory_path() /
                                    ("quorvane-game-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The frames a click is given to take effect after the button is let go (screens slide in and out).
    int framesAfterClick = 0;
    std::unique_ptr<HomeGame> game;
};

}  // namespace qv
