/*
 * Checks the panels that cover the screen, run an action behind the cover and then hide. An action
 * published on a panel's channel shows the panel and is kept until the cover is complete; a newer
 * one replaces it. The same tests run for both panels through PanelKind, which hides their types
 * behind functions. Time passes in frames, 40 to the second, so the waits are chosen to fall
 * clearly before or after the end of the cover.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "game/core/black_panel.h"
#include "game/core/loading_panel.h"
#include "game/core/rx_manager.h"

namespace qv {
namespace {

// Both panels behave alike; each test runs for the loading screen and the black fade.
struct PanelKind {
    const char* name;
    std::function<Component*(Object&)> add;
    // Points to a static subject of RxManager that outlives each test's panel.
    Subject<std::function<void()>>* channel;
    std::function<void(Component*)> done;
    std::function<bool(Component*)> hasAction;
};

// GoogleTest calls this by its name to print a parameter; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const PanelKind& kind, std::ostream* os) {
    *os << kind.name;
}

class PanelTest : public CoreFixture, public ::testing::WithParamInterface<PanelKind> {
  protected:
    // The panel is added under a canvas and must hide itself and subscribe while being added,
    // since no frame runs before the first checks.
    void SetUp() override {
        Object* canvas = home.CreateObject("Canvas");
        panelObject = home.CreateObject(GetParam().name, canvas);
        panel = GetParam().add(*panelObject);
    }
    void Publish(std::function<void()> action) { GetParam().channel->Publish(std::move(action)); }
    // Real seconds at 40 frames per second.
    void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds * 40.0f + 0.5f)); }

    Object* panelObject = nullptr;
    Component* panel = nullptr;
};

TEST_P(PanelTest, StartsHiddenAndListening) {
    EXPECT_FALSE(panelObject->activeSelf());
    Publish([] {});
    EXPECT_TRUE(panelObject->activeSelf());
}

TEST_P(PanelTest, RunsOnlyTheLastActionOnceTheScreenIsCoveredThenHides) {
    std::vector<std::string> ran;
    Publish([&] { ran.push_back("first"); });
    Run(0.1f);
    Publish([&] { ran.push_back("second"); });
    EXPECT_TRUE(panelObject->activeSelf());
    // Now 0.3 s after the first request and 0.2 s after the second; the cover is complete by 0.5
    // s, and only the newer action is left to run.
    Run(0.2f);
    EXPECT_TRUE(ran.empty()) << "the action ran before the screen was covered";
    Run(0.2f);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(panelObject->activeSelf());
    Run(1.0f);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_P(PanelTest, CoversOnRealTimeWhileTheGameIsPaused) {
    // Scaled time stands still at 0, so a cover counted in game time would never finish.
    engine->time().timeScale = 0.0f;
    bool ran = false;
    Publish([&] { ran = true; });
    Run(0.5f);
    EXPECT_TRUE(ran);
}

TEST_P(PanelTest, DoneLoadingWithNoActionOnlyHides) {
    Publish([] {});
    GetParam().done(panel);  // the cover's end comes first: the kept action runs there
    EXPECT_FALSE(panelObject->activeSelf());
    // Shown by hand, with no action kept, so this second call has nothing to run and must just
    // hide the panel without a warning.
    panelObject->SetActive(true);
    GetParam().done(panel);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_FALSE(GetParam().hasAction(panel));
    EXPECT_TRUE(lines.empty());
}

TEST_P(PanelTest, AnActionThatAsksForAnotherCoverKeepsThePanelUp) {
    std::vector<std::string> ran;
    Publish([&] {
        ran.push_back("load map");
        // Published while the first action is still running: the panel must let go of that action
        // before calling it, or clearing and hiding afterwards would lose the new one.
        Publish([&] { ran.push_back("show hud"); });
    });
    // Enough for one cover but not for two, so the second action is still waiting and the panel
    // stays up.
    Run(0.4f);
    EXPECT_EQ(ran, (std::vector<std::string>{"load map"}));
    EXPECT_TRUE(panelObject->activeSelf());
    Run(0.4f);
    EXPECT_EQ(ran, (std::vector<std::string>{"load map", "show hud"}));
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_P(PanelTest, StopsListeningWhenDestroyed) {
    // The channel lives on after the panel, so a subscription left behind would call into a
    // destroyed component.
    home.DestroyImmediate(*panelObject);
    EXPECT_EQ(GetParam().channel->subscriberCount(), 0u);
}

// Each kind's functions cast back to the type its own add function created, so the two sets must
// not be mixed. The last lambda names the tests after the panel.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelTest,
    ::testing::Values(
        PanelKind{"LoadingPanel", [](Object& o) -> Component* { return o.AddComponent<LoadingPanel>(); },
                  &RxManager::loadingScreen,
                  [](Component* c) { static_cast<LoadingPanel*>(c)->DoneLoading(); },
                  [](Component* c) { return static_cast<LoadingPanel*>(c)->hasAction(); }},
        PanelKind{"BlackPanel", [](Object& o) -> Component* { return o.AddComponent<BlackPanel>(); },
                  &RxManager::blackPanel, [](Component* c) { static_cast<BlackPanel*>(c)->DoneLoading(); },
                  [](Component* c) { return static_cast<BlackPanel*>(c)->hasAction(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no panel, just the registration done by the fixture; the fields are looked up by the names
// that saved scenes would use.
TEST_F(CoreFixture, PanelsAreRegisteredWithTheirEditorFields) {
    const ComponentType* loading = ComponentRegistry::Global().Find("LoadingPanel");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->fields->Find("snapOnGame"), nullptr);
    EXPECT_EQ(loading->fields->Find("coverSeconds")->unit, "s");
    ASSERT_NE(ComponentRegistry::Global().Find("BlackPanel"), nullptr);
    ASSERT_NE(ComponentRegistry::Global().Find("PhysicSetting"), nullptr);
}

}  // namespace
}  // namespace qv
