/*
 * Drives an Animator through a small object tree and checks the states it enters, the poses it
 * writes and the events it fires. The controller is JSON, read through the component registry and
 * attached to the panel; tests then set parameters and run frames of 1/40 s, so a frame count
 * stands for an exact clip time. Tracks find their objects by path below the panel and reach
 * component fields by registered name. Warnings and errors are collected through a log sink,
 * because several tests judge the animator by what it reports.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace qv {
namespace {

// Stands in for an interface image: an opacity and a tint that clips animate through the field table.
struct TestStarImage : Component {
    // Starts at zero, unlike the tint, so a value other than zero can be put down to the clip.
    float opacity = 0.0f;
    Color tint = Color::White();
    int frameIndex = 0;
    // These names are the part after the dot in a track's property, as in TestStarImage.opacity;
    // renaming one breaks the clips in VICTORY. A color is animated by channel, hence tint.a
    // there.
    static void Reflect(Fields<TestStarImage>& f) {
        f.Field("opacity", &TestStarImage::opacity);
        f.Field("tint", &TestStarImage::tint);
        f.Field("frameIndex", &TestStarImage::frameIndex);
    }
};

// The victory stars: "Idle" until a trigger, then a clip that shows the first star, grows it, fades its
// image in and calls the star effect as it lands.
const char* VICTORY = R"({
  "unscaledTime": true,
  "controller": {
    "parameters": [{"name": "Get3Star", "type": "trigger"}, {"name": "Get0Star", "type": "trigger"},
                   {"name": "stars", "type": "int"}],
    "clips": [{"name": "ThreeStars", "length": 1.0,
               "tracks": [{"path": "Stars/Star1", "property": "active",
                           "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 1}]}},
                          {"path": "Stars/Star1", "property": "scale.x",
                           "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1.5}], "linear": true}},
                          {"path": "Stars/Star1", "property": "TestStarImage.opacity",
                           "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}], "linear": true}},
                          {"path": "Stars/Star1", "property": "TestStarImage.tint.a",
                           "curve": {"keys": [{"time": 0, "value": 0.2}, {"time": 1, "value": 0.8}], "linear": true}},
                          {"path": "Stars/Star1", "property": "TestStarImage.frameIndex",
                           "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 3}]}}],
               "events": [{"time": 0.5, "function": "ActiveEfectInStar1"}]},
              {"name": "Spin", "length": 0.5, "loop": true,
               "tracks": [{"path": "", "property": "rotation.z",
                           "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 360}], "linear": true}}],
               "events": [{"time": 0.25, "function": "Halfway"}]}],
    "states": [{"name": "Idle"}, {"name": "ThreeStars", "clip": "ThreeStars"}, {"name": "Spin", "clip": "Spin"}],
    "defaultState": "Idle",
    "transitions": [{"from": "", "to": "ThreeStars", "conditions": [{"parameter": "Get3Star"}]},
                    {"from": "ThreeStars", "to": "Idle", "afterClipEnd": true},
                    {"from": "Idle", "to": "Spin", "conditions": [{"parameter": "stars", "mode": "greater", "threshold": 2}]},
                    {"from": "Spin", "to": "Idle", "afterClipEnd": true,
                     "conditions": [{"parameter": "stars", "mode": "less", "threshold": 1}]}]
  }
})";

// Builds the tree WinnerPanel/Stars/Star1 and captures log output for each test. The members are
// initialized before the constructor body runs, so the scene exists before the component types are
// looked up or the sink is added.
class AnimatorTest : public ::testing::Test {
  public:
    AnimatorTest() {
        auto& registry = ComponentRegistry::Global();
        // The registry is global and outlives a single test, so each type is added only if an
        // earlier test has not done it already.
        if (!registry.Find("Animator")) RegisterEngineComponents(registry);
        if (!registry.Find("TestStarImage")) registry.Add<TestStarImage>("TestStarImage");
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            // The sink captures this fixture, which is why the destructor has to remove it before
            // `logged` goes away.
            if (level >= LogLevel::Warning) logged.emplace_back(line);
        });
    }
    ~AnimatorTest() override {
        // Runs before the members are destroyed, so nothing logged while the engine shuts down can
        // reach the dead vector. Stderr output is then switched back on for later tests.
        Log::RemoveSink(sink);
        Log::SetStderr(true);
    }

    // Loads an Animator from JSON the way a template does; the failure, if any, goes to `error`.
    Animator* Load(Object& on, const std::string& json, std::string* error = nullptr) {
        const ComponentType* type = ComponentRegistry::Global().Find("Animator");
        auto component = type->create();
        ReadContext ctx("winner_panel.json");
        // On failure the component is dropped without being attached, so a refused load leaves the
        // object as it was.
        if (!type->fields->Read(component.get(), Json::parse(json), ctx)) {
            if (error) *error = ctx.error()->ToString();
            return nullptr;
        }
        // The object takes ownership and the caller gets a plain pointer, valid as long as the
        // object keeps the component. The cast holds because the type was looked up as "Animator".
        return static_cast<Animator*>(on.AttachComponent(std::move(component)));
    }

    // Declaration order matters: the scene comes from the engine, and the objects and the image
    // from the scene.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Object* panel = scene.CreateObject("WinnerPanel");
    Object* stars = scene.CreateObject("Stars", panel);
    Object* star = scene.CreateObject("Star1", stars);
    TestStarImage* image = star->AddComponent<TestStarImage>();
    std::vector<std::string> logged;
    int sink = 0;
};

TEST_F(AnimatorTest, TriggerPlaysAClipThatAnimatesFieldsAndFiresItsEventOnce) {
    // The clip's "active" track has to switch the star on, so it starts off; its path must resolve
    // although the object is inactive.
    star->SetActive(false);
    Animator* animator = Load(*panel, VICTORY);
    ASSERT_NE(animator, nullptr);
    int effects = 0;
    float scaleAtEvent = 0.0f;
    animator->AddEventListener("ActiveEfectInStar1", [&] {
        ++effects;
        // Read inside the callback, not after the frame, to prove that the pose is written before
        // the event is fired.
        scaleAtEvent = star->local().scale.x;
    });
    engine.time().timeScale = 0.0f;  // the victory screen animates on real time
    engine.RunFrames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetTrigger("Get3Star");
    // This frame takes the transition and poses the clip at time 0, so the frames counted below
    // measure clip time from zero.
    engine.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("ThreeStars")) << "taken in the frame the trigger was set";
    EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(star->local().scale.x, 0.0f);

    engine.RunFrames(10);  // 0.25 s
    EXPECT_TRUE(star->activeSelf()) << "the star appears at its key";
    EXPECT_EQ(effects, 0);
    engine.RunFrames(10);  // 0.5 s
    EXPECT_EQ(effects, 1);
    EXPECT_FLOAT_EQ(scaleAtEvent, 1.5f) << "the event sees the pose of its time";
    EXPECT_NEAR(image->opacity, 0.5f, 1e-4f);
    // Halfway from 0.2 to 0.8 is 0.5. The frame index next to it does not blend: its next key is
    // at 0.6 s, so it holds 0.
    EXPECT_NEAR(image->tint.a, 0.5f, 1e-4f);
    EXPECT_EQ(image->frameIndex, 0) << "whole numbers step at their keys";
    engine.RunFrames(20);  // 1 s: the clip ends and goes back to Idle, keeping its last pose
    EXPECT_FLOAT_EQ(image->opacity, 1.0f);
    EXPECT_EQ(image->frameIndex, 3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Two seconds are enough for another whole play, so a trigger that was still set would bring
    // the effect count to 2.
    engine.RunFrames(80);
    EXPECT_EQ(effects, 1) << "once per play";
    EXPECT_TRUE(animator->IsInState("Idle")) << "the trigger was used up";

    // Game-time animators stand still while the game is paused.
    animator->unscaledTime = false;
    animator->SetTrigger("Get3Star");
    engine.RunFrames(40);
    EXPECT_TRUE(animator->IsInState("ThreeStars"));
    EXPECT_EQ(animator->stateTime(), 0.0f);
    EXPECT_EQ(effects, 1);
}

TEST_F(AnimatorTest, NumberConditionsLoopingEventsAndRestartOnEnable) {
    Animator* animator = Load(*panel, VICTORY);
    ASSERT_NE(animator, nullptr);
    int halfway = 0;
    animator->AddEventListener(
        "Halfway", [&] { ++halfway; }, image);
    engine.RunFrames(1);
    animator->SetInteger("stars", 3);
    engine.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Spin"));
    // With a length of 0.5 s the event at 0.25 s comes up at 0.25 and 0.75. At 1 s a new pass
    // begins, so the angle reads 0, not 360.
    engine.RunFrames(40);  // 1 s: two passes
    EXPECT_EQ(halfway, 2) << "a looping clip fires its event once per pass";
    EXPECT_NEAR(panel->local().rotation.z, 0.0f, 1e-3f);

    animator->SetInteger("stars", 0);
    // 0.125 s into the third pass: the condition already holds, but the transition also asks for
    // the end of the clip. Another 15 frames reach 0.5 s, passing the third event on the way.
    engine.RunFrames(5);
    EXPECT_TRUE(animator->IsInState("Spin")) << "waits for the end of the pass";
    engine.RunFrames(15);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(halfway, 3);

    // Reactivation restarts in the default state; parameters keep their values.
    animator->SetInteger("stars", 5);
    engine.RunFrames(3);
    EXPECT_TRUE(animator->IsInState("Spin"));
    // Only 0.05 s into a pass, so the way back to Idle can't be the ordinary transition at the end
    // of the clip. No frame runs between the two calls.
    panel->SetActive(false);
    panel->SetActive(true);
    // Set before the next frame, or the restarted Idle state would see 5 and go straight to Spin
    // again.
    animator->SetInteger("stars", 0);
    engine.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(animator->GetInteger("stars"), 0);

    // A listener whose owner is gone is dropped; the event then has nobody to call and says so.
    animator->SetInteger("stars", 3);
    // Takes the star's image with it, and so the owner of the "Halfway" listener.
    star->scene().DestroyImmediate(*star);
    engine.RunFrames(30);
    EXPECT_EQ(halfway, 3) << "one more pass ran before the owner went";
    bool reported = false;
    for (auto& line : logged) reported = reported || line.find("'Halfway'") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(AnimatorTest, BadControllersFailTheLoadNamingThePlace) {
    struct Case {
        const char* json;
        // Matched as a substring, so a case may give the whole message or just its telling part.
        const char* error;
    };
    const Case cases[] = {
        {R"({"controller": {"states": [{"name": "A", "clip": "Missing"}]}})",
         "winner_panel.json at /controller/states/0/clip: state 'A' plays unknown clip 'Missing'"},
        {R"({"controller": {"states": [{"name": "A"}], "transitions": [{"to": "B"}]}})",
         "at /controller/transitions/0/to: unknown state 'B'"},
        {R"({"controller": {"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"to": "A", "conditions": [{"parameter": "n"}]}]}})",
         "at /controller/transitions/0/conditions/0/parameter: parameter 'n' is a number"},
        {R"({"controller": {"clips": [{"name": "C", "tracks": [{"property": "TestStarImage.glow"}]}]}})",
         "at /controller/clips/0/tracks/0/property: component type 'TestStarImage' has no field 'glow'"},
        {R"({"controller": {"clips": [{"name": "C", "tracks": [{"property": "TestStarImage.tint"}]}]}})",
         "animate one channel: TestStarImage.tint.a"},
        {R"({"controller": {"clips": [{"name": "C", "tracks": [{"property": "position"}]}]}})",
         "needs an axis"},
        {R"({"controller": {"parameters": [{"name": "go", "type": "switch"}]}})",
         "at /controller/parameters/0/type: unknown value \"switch\""},
        {R"({"controller": {"states": [{"name": "A"}, {"name": "A"}]}})", "two states are named 'A'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The cases can share one panel because a failed load attaches nothing.
        EXPECT_EQ(Load(*panel, c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }

    // Runtime misuse is logged once and ignored.
    Animator* animator = Load(*panel, VICTORY);
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("Get4Star");
    animator->SetTrigger("Get4Star");
    animator->SetBool("stars", true);
    EXPECT_FALSE(animator->Play("Nowhere"));
    // One line for the unknown trigger despite two calls, one for setting a number as a bool and
    // one for the unknown state. The exact count also means that the refused loads above logged no
    // warnings.
    EXPECT_EQ(logged.size(), 3u);
    // Play switches the state at once; no frame runs before the check.
    EXPECT_TRUE(animator->Play("ThreeStars"));
    EXPECT_TRUE(animator->IsInState("ThreeStars"));
}

TEST_F(AnimatorTest, MissingTargetsAndAnimatorsDestroyedByTheirEventsDoNotCrash) {
    Animator* animator = Load(*panel, VICTORY);
    ASSERT_NE(animator, nullptr);
    // Turns false once the panel is destroyed, so the outcome can be tested without touching a
    // dead pointer.
    Ref<Object> panelRef = panel->ref();
    // The star and its image go too, so the fixture's `stars`, `star` and `image` must not be used
    // from here on.
    scene.DestroyImmediate(*stars);  // every track's object is gone
    int fired = 0;
    animator->AddEventListener("ActiveEfectInStar1", [&] {
        ++fired;
        scene.Destroy(*panel);
    });
    engine.RunFrames(1);
    animator->SetTrigger("Get3Star");
    // The event falls due about 20 frames in. The remaining frames run after the listener has
    // destroyed the animator's own object.
    engine.RunFrames(30);
    EXPECT_EQ(fired, 1) << "the clip ran on without its targets";
    EXPECT_FALSE(panelRef);
    bool skipped = false;
    for (auto& line : logged)
        skipped = skipped || line.find("no object at path 'Stars/Star1'") != std::string::npos;
    EXPECT_TRUE(skipped);
}

}  // namespace
}  // namespace qv
