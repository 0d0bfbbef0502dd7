// The game headless with its real screens: the ride fixture's tiny maps and bikes, plus the screen
// templates, the interface system with input, tweens, a video service that can be made ready or not, and a
// recording store-page opener. Screenshot() draws the frame with the headless twin.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/clock.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/ride_fixture.h"
#include "game/screens/ride_intro.h"

namespace qv {

class RecordingUrlOpener : public UrlOpener {
  public:
    std::vector<std::string> opened;
    bool accept = true;  // whether the desktop opens what it is given
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return accept;
    }
};

class ScreensFixture : public RideFixture {
  protected:
    explicit ScreensFixture(Vec2 window = {1920, 1080}) {
        namespace fs = std::filesystem;
        const fs::path data = QV_TEST_DATA_DIR;
        for (const char* folder : {"UI", "CharacterAnimation"})
            fs::copy(data / folder, root / "data" / folder, fs::copy_options::recursive);
        input = engine->AddSystem(std::make_unique<Input>());
        ui = engine->AddSystem(std::make_unique<UiSystem>(*engine, input));
        ui->SetWindowSize(window);
        Tweens::Of(*engine);
        video = engine->AddSystem(std::make_unique<ReadyVideo>());
        video->ready = false;
        urls = engine->AddSystem(std::make_unique<RecordingUrlOpener>());
    }

    // The Home scene with the screen manager and its screens, camera, world and managers; runs until the
    // first loading screen has lifted.
    void StartScreens(float seconds = 1.0f) {
        // Today's daily bonus is taken unless a test is about it: its popup would cover the screens.
        if (!dailyBonusDue && prefs) prefs->SetInt(PrefKeys::DAILY_BONUS, Clock::Today());
        Object* camera = home->CreateObject("Main Camera");
        camera->AddComponent<Camera>();
        follow = camera->AddComponent<CameraFollow>();
        world = home->CreateObject("World");
        home->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
        home->CreateObject("Ads")->AddComponent<AdsManager>();
        // Inactive while it is set up: its screens are built when it is created.
        Object* holder = home->CreateObject("UI");
        holder->SetActive(false);
        screens = holder->AddComponent<UIManager>();
        screens->screens = UIManager::GAME_SCREENS;
        screens->screens.insert(screens->screens.end(), extraScreens.begin(), extraScreens.end());
        holder->SetActive(true);
        gameplay = home->CreateObject("GameplayManager")->AddComponent<GameplayManager>();
        gameplay->cam = follow->refAs<CameraFollow>();
        gameplay->parent = world->ref();
        Run(seconds);
    }

    // Frames until the ride's opening card and countdown are over (game time runs again).
    void PastTheIntro() {
        RideIntro* intro = home->FindComponent<RideIntro>(true);
        for (int i = 0; i < 20 * 40 && intro && intro->running(); ++i) engine->RunFrames(1);
    }

    // A tap on a button where the player sees it (pointer 0 is the mouse).
    void Tap(Button* button, int pointer = 0) {
        ASSERT_NE(button, nullptr);
        Vec2 at = Center(button);
        ui->OnPointerDown(pointer, at);
        ui->OnPointerUp(pointer, at);
    }
    Vec2 Center(Component* c) const { return c->object().GetComponent<Rect>()->ScreenBox().center(); }

    static bool Shown(const Object* o) { return o && o->activeInHierarchy(); }
    static bool Shown(const Ref<Object>& o) { return Shown(o.Get()); }
    template <class T>
    static bool Shown(const Ref<T>& c) {
        return c && c->object().activeInHierarchy();
    }

    // Draws one frame headless at the window size and writes it when QV_SCREENSHOT_DIR is set.
    void Screenshot(const std::string& name) {
        if (!display) {
            std::string error;
            auto opened = Display::Open(
                {true, static_cast<int>(ui->windowSize().x), static_cast<int>(ui->windowSize().y)}, error);
            ASSERT_TRUE(opened) << error;
            display = opened.get();
            Display::Install(*engine, std::move(opened));
        }
        engine->RunFrames(1);
        if (const char* dir = std::getenv("QV_SCREENSHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(display->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
        }
    }

    bool dailyBonusDue = false;
    std::vector<std::string> extraScreens;  // templates built besides the game's screens (the reel's)
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    ReadyVideo* video = nullptr;
    RecordingUrlOpener* urls = nullptr;
    UIManager* screens = nullptr;
    Display* display = nullptr;
};

}  // namespace qv
