// The keyboard and gamepad focus of the interface: moving by direction and by Tab, only over buttons a click
// could reach, a key press as a real press and click, back, popups, the mouse, and the ring drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "recording_painter.h"

namespace qv {
namespace {

class UiNavigationTest : public ::testing::Test {
  protected:
    UiNavigationTest() {
        RegisterEngineComponents(ComponentRegistry::Global());
        ui->SetWindowSize({1920, 1080});  // one window pixel per reference pixel
        screen = MakeCanvas("Screen", 0);
        menu = screen->AddComponent<MenuNavigation>();
    }

    Object* MakeCanvas(const std::string& name, int sortOrder) {
        Object* o = scene.CreateObject(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // A button of 200×200 reference pixels with its top-left corner at `at`.
    Button* MakeButton(const std::string& name, Vec2 at, Object* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent ? parent : screen);
        Rect* r = o->AddComponent<Rect>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->size = {200, 200};
        r->anchoredPosition = at;
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        b->onPress.AddListener([this, name] { log.push_back(name + ":press"); });
        b->onRelease.AddListener([this, name] { log.push_back(name + ":release"); });
        b->onClick.AddListener([this, name] { log.push_back(name + ":click"); });
        buttons[name] = b;
        return b;
    }
    void Tap(Key key) {
        input->KeyDown(key);
        input->KeyUp(key);
        engine.RunFrames(1);
    }
    std::string Focus() const {
        Button* f = ui->focusedButton();
        return f ? f->object().name() : "(none)";
    }
    // The buttons Tab visits once round.
    std::vector<std::string> TabRound() {
        std::vector<std::string> seen;
        for (int i = 0; i < 20; ++i) {
            Tap(Key::Tab);
            if (!seen.empty() && Focus() == seen.front()) break;
            seen.push_back(Focus());
        }
        return seen;
    }

    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Input* input = engine.AddSystem(std::make_unique<Input>());
    UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>(engine, input));
    Object* screen = nullptr;
    MenuNavigation* menu = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string> log;
};

TEST_F(UiNavigationTest, ArrowsGoToTheNearestButtonThatWay) {
    // A 3×3 grid, and a wide button under it reaching past the grid's right column.
    const char* names[3][3] = {{"tl", "tc", "tr"}, {"ml", "mc", "mr"}, {"bl", "bc", "br"}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            MakeButton(names[row][col], {200.0f + 400 * col, 50.0f + 300 * row});
    Button* wide = MakeButton("wide", {700, 950});
    wide->object().GetComponent<Rect>()->size = {1100, 100};
    menu->defaultButtons = {buttons["mc"]->refAs<Button>()};

    engine.RunFrames(1);
    EXPECT_EQ(Focus(), "mc") << "the menu's default";
    EXPECT_FALSE(ui->focusVisible());
    Tap(Key::Up);
    EXPECT_EQ(Focus(), "mc") << "the first key only shows the focus";
    EXPECT_TRUE(ui->focusVisible());

    struct Case {
        const char* from;
        Key key;
        const char* to;
    };
    for (Case c :
         {Case{"mc", Key::Up, "tc"}, Case{"mc", Key::Down, "bc"}, Case{"mc", Key::Left, "ml"},
          Case{"mc", Key::Right, "mr"}, Case{"tl", Key::Up, "tl"}, Case{"tl", Key::Left, "tl"},
          Case{"tl", Key::Right, "tc"}, Case{"br", Key::Down, "wide"}, Case{"bl", Key::Down, "wide"},
          Case{"wide", Key::Up, "br"}, Case{"wide", Key::Right, "wide"}, Case{"mr", Key::Right, "mr"}}) {
        SCOPED_TRACE(std::string(c.from) + " " + KeyName(c.key));
        ui->FocusButton(buttons[c.from]);
        Tap(c.key);
        EXPECT_EQ(Focus(), c.to);
    }

    // A held arrow repeats after a pause, as a held key types again.
    ui->FocusButton(buttons["tl"]);
    input->KeyDown(Key::Down);
    engine.RunFrames(1);
    EXPECT_EQ(Focus(), "ml");
    engine.RunFrames(10);  // 0.25 s
    EXPECT_EQ(Focus(), "ml");
    engine.RunFrames(10);
    EXPECT_EQ(Focus(), "bl");
    input->KeyUp(Key::Down);

    // Tab goes round in drawing order; Shift+Tab back.
    ui->FocusButton(buttons["tl"]);
    EXPECT_EQ(TabRound(),
              (std::vector<std::string>{"tc", "tr", "ml", "mc", "mr", "bl", "bc", "br", "wide", "tl"}));
    ui->FocusButton(buttons["tl"]);
    input->KeyDown(Key::LeftShift);
    Tap(Key::Tab);
    input->KeyUp(Key::LeftShift);
    EXPECT_EQ(Focus(), "wide");
}

TEST_F(UiNavigationTest, OnlyAButtonAClickCouldReachTakesTheFocus) {
    MakeButton("first", {100, 100});
    MakeButton("hidden", {400, 100})->object().SetActive(false);
    MakeButton("covered", {700, 100});
    MakeButton("off", {1000, 100})->interactable = false;
    Object* group = scene.CreateObject("Locked Group", screen);
    group->AddComponent<CanvasGroup>()->interactable = false;
    MakeButton("grouped", {1300, 100}, group);
    MakeButton("last", {1600, 100});
    // Something on a canvas above covers one button, but takes no keys of its own.
    Object* cover = scene.CreateObject("Cover", MakeCanvas("Overlay", 10));
    Rect* r = cover->AddComponent<Rect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {650, 50};
    r->size = {300, 300};
    cover->AddComponent<Image>();

    engine.RunFrames(1);
    Tap(Key::Tab);
    EXPECT_EQ(TabRound(), (std::vector<std::string>{"last", "first"}));
    ui->FocusButton(buttons["first"]);
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "last");
    EXPECT_FALSE(ui->CanPress(buttons["covered"]));
    EXPECT_TRUE(ui->CanPress(buttons["last"]));

    // Moving the cover onto "last" leaves only "first": the focus goes there.
    r->anchoredPosition = {1550, 50};
    engine.RunFrames(1);
    EXPECT_EQ(Focus(), "first");
    log.clear();
    Tap(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"first:press", "first:release", "first:click"}));

    // While input is blocked, keys press nothing, as taps do not.
    scene.CreateObject("EventSystem")->AddComponent<InputDispatcher>()->SetEnabled(false);
    log.clear();
    Tap(Key::Enter);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ui->CanPress(buttons["first"]));
}

TEST_F(UiNavigationTest, AKeyPressesAndClicksAsAFingerDoes) {
    Button* play = MakeButton("play", {100, 100});
    Button* back = MakeButton("back", {500, 100});
    menu->backButton = back->refAs<Button>();
    menu->backActions = {Input::ACTION_PAUSE};
    engine.RunFrames(1);
    ASSERT_EQ(Focus(), "play") << "the first drawn of two equal buttons";

    input->KeyDown(Key::Enter);
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"play:press"}));
    EXPECT_TRUE(play->isPressed());
    EXPECT_EQ(play->object().GetComponent<Image>()->tint, play->pressedColor) << "held, it looks pressed";
    input->KeyUp(Key::Enter);
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"play:press", "play:release", "play:click"}));
    EXPECT_EQ(play->object().GetComponent<Image>()->tint, play->normalColor);

    // Alt+Enter switches the window to fullscreen and presses nothing.
    log.clear();
    input->KeyDown(Key::LeftAlt);
    Tap(Key::Enter);
    input->KeyUp(Key::LeftAlt);
    engine.RunFrames(1);
    EXPECT_TRUE(log.empty());

    // Back presses the menu's back button wherever the focus is; so do its other back actions.
    for (Key key : {Key::Escape, Key::Backspace, Key::P}) {
        SCOPED_TRACE(KeyName(key));
        log.clear();
        Tap(key);
        EXPECT_EQ(log, (std::vector<std::string>{"back:press", "back:release", "back:click"}));
        EXPECT_EQ(Focus(), "play");
    }

    // A held key whose button goes away lets go without a click.
    log.clear();
    input->KeyDown(Key::Enter);
    engine.RunFrames(1);
    play->object().SetActive(false);
    input->KeyUp(Key::Enter);
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"play:press", "play:release"}));
}

// The window takes its events in its own BeginFrame, after the interface's: a key must still act in that
// frame.
TEST_F(UiNavigationTest, AKeyTheWindowDeliversLateInTheFrameStillActs) {
    struct LateWindow : EngineSystem {
        Input* input = nullptr;
        bool deliver = false;
        void BeginFrame(Engine&) override {
            if (!deliver) return;
            input->KeyDown(Key::Enter);
            input->KeyUp(Key::Enter);
            deliver = false;
        }
    };
    auto* window = engine.AddSystem(std::make_unique<LateWindow>());
    window->input = input;
    MakeButton("play", {100, 100});
    engine.RunFrames(1);
    window->deliver = true;
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"play:press", "play:release", "play:click"}));
}

TEST_F(UiNavigationTest, APopupTakesTheKeysAndGivesTheFocusBack) {
    MakeButton("left", {100, 100});
    MakeButton("right", {500, 100});
    Object* popup = scene.CreateObject("Popup", MakeCanvas("Popups", 20));
    auto* popupMenu = popup->AddComponent<MenuNavigation>();
    Button* close = MakeButton("close", {900, 500}, popup);
    popupMenu->backButton = close->refAs<Button>();
    close->onClick.AddListener([popup] { popup->SetActive(false); });
    MakeButton("ok", {500, 500}, popup);
    popup->SetActive(false);

    engine.RunFrames(1);
    Tap(Key::Right);
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "right");
    popup->SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(Focus(), "close") << "the popup's first drawn of its equal buttons";
    EXPECT_EQ(TabRound(), (std::vector<std::string>{"ok", "close"})) << "the screen under it is out of reach";
    Tap(Key::Escape);
    EXPECT_FALSE(popup->activeSelf()) << "back closed it";
    engine.RunFrames(1);
    EXPECT_EQ(Focus(), "right") << "the screen has its focus back";

    // Shown again later, a menu starts at its default, not where it was left.
    screen->SetActive(false);
    engine.RunFrames(1);
    screen->SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(Focus(), "left");
}

TEST_F(UiNavigationTest, AScreenWithoutAMenuLeavesTheKeysToTheGame) {
    menu->SetEnabled(false);
    MakeButton("gas", {100, 100});
    engine.RunFrames(1);
    Tap(Key::Enter);
    Tap(Key::Right);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ui->menuTakesKeys());
    EXPECT_EQ(ui->focusedButton(), nullptr);
}

TEST_F(UiNavigationTest, TheMouseHidesTheRingAndTheKeysGoOnFromWhereItPoints) {
    MakeButton("a", {100, 100});
    MakeButton("b", {500, 100});
    MakeButton("c", {900, 100});
    test::RecordingPainter painter(1920, 1080);
    // How far past the button's edges something is drawn around it: the focus ring reaches farther (its
    // glow) than the mouse's; 0 for nothing.
    auto ringAround = [&](const std::string& name) {
        const UiBox box = buttons[name]->object().GetComponent<Rect>()->ScreenBox();
        painter.ops.clear();
        ui->DrawOverlay(painter);
        float reach = 0.0f;
        for (auto& op : painter.Of(test::RecordingPainter::Op::Triangles))
            if (op.min.x < box.x && op.min.y < box.y && op.max.x > box.x + box.w &&
                op.max.y > box.y + box.h && op.min.x > box.x - 100)
                reach = std::max(reach, box.x - op.min.x);
        return reach;
    };
    auto focusRing = [&](const std::string& name) { return ringAround(name) > 20.0f; };
    auto hoverRing = [&](const std::string& name) {
        const float reach = ringAround(name);
        return reach > 2.0f && reach < 12.0f;
    };

    engine.RunFrames(1);
    EXPECT_EQ(ringAround("a"), 0.0f) << "no ring before a key";
    Tap(Key::Tab);
    EXPECT_TRUE(focusRing("a")) << "keys: the focus ring";

    input->MouseMove({1000, 200});  // over c
    engine.RunFrames(1);
    EXPECT_FALSE(ui->focusVisible());
    EXPECT_EQ(ringAround("a"), 0.0f);
    EXPECT_TRUE(hoverRing("c")) << "the mouse: a soft ring on the button under it";
    Tap(Key::Left);
    EXPECT_EQ(Focus(), "c") << "the first key shows the focus where the mouse is";
    Tap(Key::Left);
    EXPECT_EQ(Focus(), "b");
    EXPECT_TRUE(focusRing("b"));
    EXPECT_EQ(ringAround("c"), 0.0f) << "no hover ring while the keys drive";

    // A tap hides the ring too.
    input->FingerDown(1, {1800, 1000});
    input->FingerUp(1, {1800, 1000});
    EXPECT_FALSE(ui->focusVisible());
}

}  // namespace
}  // namespace qv
