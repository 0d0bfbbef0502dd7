// Skeleton documents, pose evaluation, animation tracks and the preview widget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ui/recording_painter.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace qv {
namespace {

// An arm: a root, an upper bone rotated by "swing" (0 → 90 degrees over 1 s, linear), a lower bone at the
// end of it; "wave" loops over 1 s with an event at 0.5 s; "raise" moves the root up by 2 over 2 s.
const char* ARM = R"({
  "version": 1, "name": "arm", "defaultMix": 0.4,
  "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "position": [1, 0], "length": 2},
            {"name": "lower", "parent": "upper", "position": [2, 0]}],
  "slots": [{"name": "upper", "bone": "upper", "attachment": "bar"},
            {"name": "lower", "bone": "lower", "attachment": "dot"}],
  "attachments": [
    {"slot": "upper", "name": "bar", "shapes": [{"kind": "roundedRect", "center": [1, 0], "size": [2, 0.2]}]},
    {"slot": "lower", "name": "dot", "shapes": [{"kind": "circle", "radius": 0.25}]},
    {"slot": "lower", "name": "star", "shapes": [{"kind": "circle", "radius": 0.5}]}],
  "skins": [{"name": "big", "attachments": [
    {"slot": "lower", "name": "dot", "shapes": [{"kind": "circle", "radius": 1}]}]}],
  "animations": [
    {"name": "swing", "bones": [{"bone": "upper", "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}],
     "slots": [{"slot": "lower", "attachment": [{"time": 0.5, "name": "star"}],
                "color": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]}]},
    {"name": "wave", "duration": 1,
     "bones": [{"bone": "upper", "rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 30}]}],
     "events": [{"time": 0.5, "name": "tick", "int": 3}]},
    {"name": "raise", "bones": [{"bone": "root", "translate": [{"time": 0, "value": [0, 0], "curve": [0.5, 0, 0.5, 1]},
                                                              {"time": 2, "value": [0, 2]}]}]}]
})";

// Returns null when the text is refused. The error is copied out on success too, so a caller's old
// error never survives a call. The name "arm.json" is what the tests expect back in error.file.
std::shared_ptr<const SkeletonData> Parse(const std::string& text, DataError* errorOut = nullptr) {
    DataError error;
    auto data = SkeletonData::FromText(text, "arm.json", error);
    if (errorOut) *errorOut = error;
    return data;
}

TEST(SkeletonData, BadDocumentsNameThePlaceAndProblem) {
    // One edit of ARM and the error it must cause. The place is a path into the document with
    // indices from zero, so /bones/2 is the third bone, "lower".
    struct Case {
        const char* what;
        std::string from, to;  // replaced in ARM
        const char* place;
        const char* problem;
    };
    // Each case breaks exactly one thing. Some search texts run on past the value they change, so
    // that they match the intended object: "bone": "lower" followed by "attachment" is the second
    // slot, not a bone or a skin entry.
    const Case cases[] = {
        {"broken JSON", "\"version\": 1,", "\"version\": 1", "", "invalid JSON at line 2"},
        {"newer version", "\"version\": 1", "\"version\": 7", "/version", "newer than this game reads"},
        {"unknown key", "\"defaultMix\"", "\"defaultMixx\"", "/defaultMixx", "unknown"},
        {"unknown parent", "\"parent\": \"upper\"", "\"parent\": \"uper\"", "/bones/2/parent",
         "no bone 'uper'"},
        {"duplicate bone", "{\"name\": \"lower\", \"parent\"", "{\"name\": \"upper\", \"parent\"", "/bones/2",
         "second bone named 'upper'"},
        {"slot without bone", "\"bone\": \"lower\", \"attachment\": \"dot\"",
         "\"bone\": \"hand\", \"attachment\": \"dot\"", "/slots/1/bone", "no bone 'hand'"},
        {"missing attachment", "\"attachment\": \"bar\"", "\"attachment\": \"rod\"", "/slots/0/attachment",
         "no attachment 'rod'"},
        {"timeline on unknown bone",
         "[{\"bone\": \"upper\", \"rotate\": [{\"time\": 0, \"value\": 0}, {\"time\": 1",
         "[{\"bone\": \"elbow\", \"rotate\": [{\"time\": 0, \"value\": 0}, {\"time\": 1",
         "/animations/0/bones/0/bone", "no bone 'elbow'"},
        {"keys out of order", "{\"time\": 1, \"value\": 90}", "{\"time\": -1, \"value\": 90}",
         "/animations/0/bones/0/rotate/1", "negative"},
        {"unknown curve", "\"curve\": \"stepped\"", "\"curve\": \"wobbly\"",
         "/animations/1/bones/0/rotate/0/curve", "unknown curve \"wobbly\""},
        {"wrong type", "\"length\": 2", "\"length\": \"long\"", "/bones/1/length", "expected a number"},
    };
    for (const Case& c : cases) {
        std::string text = ARM;
        auto at = text.find(c.from);
        // Without this, an edit of ARM that loses the search text would hand npos to replace,
        // which throws and hides which case went stale.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        DataError error;
        EXPECT_EQ(Parse(text, &error), nullptr) << c.what;
        EXPECT_EQ(error.file, "arm.json") << c.what;
        // The place must match exactly while the problem only has to contain the given words, so
        // messages may say more without breaking the test.
        EXPECT_EQ(error.place, c.place) << c.what << ": " << error.ToString();
        EXPECT_NE(error.problem.find(c.problem), std::string::npos) << c.what << ": " << error.ToString();
    }
    // The untouched document loads, so the refusals above come from the edits alone.
    EXPECT_NE(Parse(ARM), nullptr);
}

TEST(SkeletonLibrary, LoadsByPathCachesAndRefusesEscapes) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto root = std::filesystem::temp_directory_path() / ("qv_skeleton_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "CharacterAnimation/Anim 3");
    std::ofstream(root / "CharacterAnimation/Anim 3/bike_00_SkeletonData.json") << ARM;
    // A valid document just outside the library's folder. Because it exists, the refusal of
    // "../outside" below cannot be put down to a missing file.
    std::ofstream(root / "outside.json") << ARM;
    Engine engine;
    // The library is rooted at the CharacterAnimation folder, so the paths passed to Load here
    // start below it. The engine owns the library and the pointer is borrowed.
    auto* library =
        engine.AddSystem(std::make_unique<SkeletonLibrary>(engine, (root / "CharacterAnimation").string()));
    auto a = library->Load("Anim 3/bike_00_SkeletonData");
    ASSERT_NE(a, nullptr);
    // The path with and without its extension must give the same pointer, not merely equal data.
    EXPECT_EQ(library->Load("Anim 3/bike_00_SkeletonData.json"), a);  // one resource, parsed once
    DataError error;
    EXPECT_EQ(library->Load("../outside", &error), nullptr);
    EXPECT_NE(error.problem.find("leaves the data folder"), std::string::npos);
    // A missing file is told apart from a path that escapes: both give null, but the problem text
    // differs.
    EXPECT_EQ(library->Load("Anim 4/bike_00_SkeletonData", &error), nullptr);
    EXPECT_NE(error.problem.find("no skeleton"), std::string::npos);
    // The test holds the last outside reference to the document. Once it is dropped only the cache
    // keeps it, so exactly one resource is unloaded; the two failed loads add nothing to the
    // count.
    a.reset();
    EXPECT_EQ(library->UnloadUnused(), 1u);
    std::filesystem::remove_all(root);
}

TEST(SkeletonLibrary, EveryShippedSkinHasItsPreview) {
    Engine engine;
    for (int id = 0; id <= 14; ++id) {
        auto data = SkeletonLibrary::Of(engine).Load("CharacterAnimation/Anim " + std::to_string(id) +
                                                     "/bike_00_SkeletonData");
        // Stops the whole test at the first skin that fails to load, since the animation checks
        // would go through a null pointer.
        ASSERT_NE(data, nullptr) << id;
        for (const char* name : {"base", "die", "idle", "idle2", "idle3"})
            EXPECT_NE(data->Animation(name), nullptr) << id << " " << name;
    }
}

// The arm with its skeleton and animation state, fresh for each test. Members are initialised in
// the order they are declared, so data has to stay first: the skeleton, the state and both bone
// indices are made from it.
struct ArmFixture : ::testing::Test {
    std::shared_ptr<const SkeletonData> data = Parse(ARM);
    Skeleton skeleton{data};
    AnimationState state{data};
    int upper = data->FindBone("upper");
    int lower = data->FindBone("lower");

    // Update only moves time forward; the skeleton changes here. Apply writes the bones' local
    // values and the slots, then the world transforms are worked out from them. Tests that read
    // WorldRotation or WorldPosition without calling this after an Update would see the earlier
    // pose.
    void Pose() {
        state.Apply(skeleton);
        skeleton.UpdateWorldTransforms();
    }
};

TEST_F(ArmFixture, KeyedRotationLandsOnTheKeyAndInterpolatesHalfway) {
    state.SetAnimation(0, "swing", false);
    Pose();
    // Posed at time 0 before any Update, so the first key must count at its own time.
    EXPECT_NEAR(skeleton.WorldRotation(upper), 0.0f, 1e-4f);
    state.Update(0.5f);
    Pose();
    // Linear keys from 0 to 90 over one second give 45 at 0.5 s.
    EXPECT_NEAR(skeleton.WorldRotation(upper), 45.0f, 1e-3f);
    // The child bone follows: 2 m along the rotated upper bone from (1, 0).
    Vec2 p = skeleton.WorldPosition(lower);
    // With the upper bone at 45 degrees the lower one stands at about (2.414, 1.414): 1 + 2 ×
    // 0.7071 across and 2 × 0.7071 up.
    EXPECT_NEAR(p.x, 1.0f + 2.0f * std::cos(45.0f * kDegToRad), 1e-4f);
    EXPECT_NEAR(p.y, 2.0f * std::sin(45.0f * kDegToRad), 1e-4f);
    // The "star" key lies at exactly 0.5 s, so a key already applies at its own time. Slot 1 is
    // the lower bone's, which starts out with "dot".
    EXPECT_EQ(skeleton.slots()[1].attachment, "star");
    // Alpha runs from ff to 00 over the same second, so half of it is left here.
    EXPECT_NEAR(skeleton.slots()[1].color.a, 0.5f, 1e-4f);
    state.Update(0.5f);
    Pose();
    EXPECT_NEAR(skeleton.WorldRotation(upper), 90.0f, 1e-3f);
}

TEST_F(ArmFixture, CurvesShapeTheInBetweens) {
    state.SetAnimation(0, "wave", true);
    // Just short of the key at 0.5 s: linear keys would have given 29.4 degrees here.
    state.Update(0.49f);
    Pose();
    EXPECT_NEAR(skeleton.bones()[upper].rotation, 0.0f, 1e-4f);  // stepped: holds until the next key
    // A second track on top of the first. It moves the root while the wave turns the upper bone,
    // so the two do not write the same values.
    state.SetAnimation(1, "raise", false);
    state.Update(0.5f);  // raise at 0.5 s of 2: the symmetric Bezier is slow at first
    Pose();
    float y = skeleton.bones()[data->FindBone("root")].position.y;
    EXPECT_GT(y, 0.0f);
    // A quarter of the way through, linear keys would give 2 × 0.25 = 0.5. Staying below that, yet
    // above zero, shows the curve's slow start.
    EXPECT_LT(y, 0.5f);
}

TEST_F(ArmFixture, NonLoopingSwitchEndsOnLastPoseAndCompletesOnce) {
    std::vector<std::string> completed;
    // Collects the names in the order they complete, which shows both how often and for which
    // animation the callback runs.
    state.onComplete = [&](TrackEntry& e) { completed.push_back(e.name); };
    state.SetAnimation(0, "wave", true);
    // The wave is replaced 0.3 s into its one-second loop, and the 0.4 s crossfade is over before
    // that loop could end, so only the swing may report completion.
    state.Update(0.3f);
    state.SetAnimation(0, "swing", false);
    for (int i = 0; i < 100; ++i) state.Update(0.05f);  // 5 s, well past the end
    Pose();
    // The swing lasts one second, yet after five it still holds its last key.
    EXPECT_NEAR(skeleton.WorldRotation(upper), 90.0f, 1e-3f);
    EXPECT_EQ(completed, std::vector<std::string>{"swing"});
    EXPECT_EQ(state.GetCurrent(0)->mixingFrom, nullptr);  // the crossfade is over
}

TEST_F(ArmFixture, CrossfadeWeightsFollowTheMixTime) {
    // No mix time is given in either call, so the crossfade started below takes its length from
    // the document.
    state.SetAnimation(0, "swing", false);
    state.Update(1.0f);  // upper at 90
    auto* entry = state.SetAnimation(0, "wave", true);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->mixDuration, 0.4f);  // the document's defaultMix
    state.Update(0.1f);
    // 0.1 s into a 0.4 s mix is a weight of 0.1 / 0.4 = 0.25 for the new animation.
    EXPECT_NEAR(entry->MixWeight(), 0.25f, 1e-5f);
    Pose();
    // wave holds 0 degrees until 0.5 s: three quarters of the old 90 remain.
    EXPECT_NEAR(skeleton.bones()[upper].rotation, 67.5f, 1e-3f);
    // Half of the mix has passed: 90 × 0.5 from the swing plus 0 × 0.5 from the wave gives 45.
    state.Update(0.1f);
    Pose();
    EXPECT_NEAR(skeleton.bones()[upper].rotation, 45.0f, 1e-3f);
    // Now 0.5 s after the switch, beyond the 0.4 s mix, so the swing no longer has a share in the
    // pose.
    state.Update(0.3f);
    Pose();
    EXPECT_EQ(entry->mixingFrom, nullptr);
    EXPECT_NEAR(skeleton.bones()[upper].rotation, 30.0f, 1e-3f);  // wave alone, at its 0.5 s key
}

TEST_F(ArmFixture, EventsFireOncePerLoopAndQueuesFollowOn) {
    int ticks = 0;
    // Runs on every firing, so the payload is checked each time and not only counted.
    state.onEvent = [&](TrackEntry&, const SkeletonEvent& ev) {
        EXPECT_EQ(ev.intValue, 3);
        ++ticks;
    };
    std::vector<std::string> started;
    state.onStart = [&](TrackEntry& e) { started.push_back(e.name); };
    state.SetAnimation(0, "wave", true);
    for (int i = 0; i < 30; ++i) state.Update(0.1f);  // three passes
    EXPECT_EQ(ticks, 3);
    // From 3.0 to 3.6 s the step passes the event at 3.5 s without landing on it; the event has to
    // fire all the same.
    state.Update(0.6f);  // one big step across the event
    EXPECT_EQ(ticks, 4);

    state.AddAnimation(0, "swing", false, 0.5f);  // half a second after the wave's start
    // The delay has already run out, but queueing alone must not switch; that is left to the next
    // Update.
    EXPECT_EQ(state.GetCurrent(0)->name, "wave");
    // A delay counts from the wave's start, 3.6 s ago: the switch comes with the next step.
    state.Update(0.01f);
    EXPECT_EQ(state.GetCurrent(0)->name, "swing");
    // Empties the track so that the second half starts a wave of its own, with its clock at zero;
    // the list of started names is cleared for the same reason.
    state.ClearTracks();
    started.clear();
    state.SetAnimation(0, "wave", true);
    // With a delay of 0 the switch comes at 1 - 0.4 = 0.6 s, the wave's duration less the default
    // mix. At 0.5 s the wave still plays and at 0.7 s the swing does.
    state.AddAnimation(0, "swing", false, 0.0f);  // after one pass, minus the crossfade
    state.Update(0.5f);
    EXPECT_EQ(state.GetCurrent(0)->name, "wave");
    state.Update(0.2f);
    EXPECT_EQ(state.GetCurrent(0)->name, "swing");
    // The step went 0.1 s past the switch at 0.6 s, and the new entry starts with that remainder
    // instead of losing it.
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-5f);
    EXPECT_EQ(started, (std::vector<std::string>{"wave", "swing"}));
}

TEST_F(ArmFixture, UnknownNamesLeaveTheTrackAlone) {
    state.SetAnimation(0, "wave", true);
    // A name that does not exist gives null and neither stops nor restarts what is playing.
    EXPECT_EQ(state.SetAnimation(0, "wav", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->name, "wave");
    EXPECT_FALSE(skeleton.SetSkin("huge"));
    EXPECT_TRUE(skeleton.SetSkin("big"));
    // Slot 1 shows "dot", which the "big" skin redefines with radius 1 in place of the default
    // 0.25.
    EXPECT_EQ(skeleton.AttachmentOf(1)->shapes[0].radius, 1.0f);  // the skin's own
    // The skin has no entry for slot 0, so the lookup falls back to the default attachment.
    EXPECT_EQ(skeleton.AttachmentOf(0)->name, "bar");             // the default one
}

// The preview in the interface: fitted to its rect, and moving while the game is paused.
struct PreviewFixture : ::testing::Test {
    // Declared first because the scene and the interface system below are created from it during
    // initialisation.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
    SkeletonGraphic* graphic = nullptr;

    void SetUp() override {
        Object* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Object* preview = scene.CreateObject("Preview", canvas);
        auto* rect = preview->AddComponent<Rect>();
        rect->size = {300.0f, 600.0f};  // tall and narrow: the bike's width decides the scale
        graphic = preview->AddComponent<SkeletonGraphic>();
        // The data is handed over directly here, where the render test sets a path instead. Both
        // this and the starting animation are in place before the first frame runs.
        graphic->SetSkeletonData(
            SkeletonLibrary::Of(engine).Load("CharacterAnimation/Anim 0/bike_00_SkeletonData"));
        graphic->startingAnimation = "idle3";
    }
};

TEST_F(PreviewFixture, FitsTheSkeletonInsideItsRect) {
    engine.RunFrames(3);
    test::RecordingPainter painter(1920, 1080);
    ui->DrawOverlay(painter);
    auto tris = painter.Of(test::RecordingPainter::Op::Triangles);
    // Also guards the next line, which reads the first element.
    ASSERT_FALSE(tris.empty());
    // The bounds grow from the first operation and not from zero; a zero start would pull the low
    // corner to the window's origin and fail the check.
    Vec2 lo = tris[0].min, hi = tris[0].max;
    for (auto& op : tris) {
        lo = {std::min(lo.x, op.min.x), std::min(lo.y, op.min.y)};
        hi = {std::max(hi.x, op.max.x), std::max(hi.y, op.max.y)};
    }
    // The rect is 300×600 centred on 1920×1080; a pixel of feather and the shadows' blur may reach out.
    const float slack = 6.0f;
    // The box runs from 960 - 150 = 810 to 960 + 150 = 1110 across, and from 540 - 300 = 240 to
    // 540 + 300 = 840 down.
    EXPECT_GE(lo.x, 810.0f - slack);
    EXPECT_LE(hi.x, 1110.0f + slack);
    EXPECT_GE(lo.y, 240.0f - slack);
    EXPECT_LE(hi.y, 840.0f + slack);
    // At least 240 of the 300 pixels must be covered; otherwise a tiny drawing in the middle would
    // pass all four checks above.
    EXPECT_GT(hi.x - lo.x, 0.8f * 300.0f);  // and it fills the width
}

TEST_F(PreviewFixture, KeepsMovingAtTimeScaleZero) {
    // Lets the component start and its track exist before the time is read from it.
    engine.RunFrames(2);
    engine.time().timeScale = 0.0f;
    float before = graphic->state()->GetCurrent(0)->trackTime;
    engine.RunFrames(10);
    // Ten frames of 1/40 s each make 0.25 s of track time, although the game's own clock stands
    // still.
    EXPECT_NEAR(graphic->state()->GetCurrent(0)->trackTime - before, 10.0f / 40.0f, 1e-3f);
    // From here on the widget follows the scaled clock, so at scale zero the track time must stay
    // exactly equal, not just close.
    graphic->unscaledTime = false;
    before = graphic->state()->GetCurrent(0)->trackTime;
    engine.RunFrames(10);
    EXPECT_EQ(graphic->state()->GetCurrent(0)->trackTime, before);

    // Another skin, re-initialised: a fresh start of the starting animation.
    graphic->SetSkeletonData(
        SkeletonLibrary::Of(engine).Load("CharacterAnimation/Anim 5/bike_00_SkeletonData"));
    // Starts over with the new data. The state and its current entry are fetched again afterwards
    // instead of being kept from before.
    graphic->Initialize(true);
    EXPECT_EQ(graphic->state()->GetCurrent(0)->trackTime, 0.0f);
    EXPECT_EQ(graphic->skeletonData()->name(), "bike_05");
}

}  // namespace
}  // namespace qv
