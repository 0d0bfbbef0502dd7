/*
 * Plays tweens on scene objects and checks the values they reach, the moment they finish and which
 * callbacks run. Each tween is described by a builder and handed to the engine's one player, which
 * advances it as frames run; `count` going back to zero shows that finished or cancelled tweens
 * are released. Later tests turn to lifetimes: targets that are hidden or destroyed, callbacks
 * that start or cancel tweens, and a player created while the engine is walking its systems.
 */
#include "engine/anim/tweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/tween_effects.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace qv {
namespace {

// The headless loop runs frames of exactly 1/40 s.
class TweensTest : public ::testing::Test {
  public:
    // Has to come first: the scene and the player below are both obtained from it.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Tweens& tweens = Tweens::Of(engine);
    Object* button = scene.CreateObject("button");
    Object* other = scene.CreateObject("other");

    float ScaleX(const Object* o) const { return o->local().scale.x; }
};

TEST_F(TweensTest, ScaleTweenEndsExactlyAtItsDurationAndCompletesOnce) {
    int completed = 0;
    tweens.Play(Tween::Scale(*button, Vec3{2.0f, 3.0f, 1.0f}, 0.5f).OnComplete([&] { ++completed; }));
    EXPECT_EQ(&Tweens::Of(engine), &tweens) << "one player per engine";
    engine.RunFrames(19);
    EXPECT_LT(ScaleX(button), 2.0f);
    // Out-quad at 0.95 is 1 - 0.05 * 0.05 = 0.9975, so x is 1.9975 one frame before the end.
    EXPECT_GT(ScaleX(button), 1.9f) << "out-quad is nearly there at 95 %";
    EXPECT_EQ(completed, 0);
    engine.RunFrames(1);
    // Compared without tolerance, so rounding in the summed frame times must not leave the tween
    // short of its end value.
    EXPECT_EQ(button->local().scale, (Vec3{2.0f, 3.0f, 1.0f})) << "exactly the end value at 0.5 s";
    EXPECT_EQ(completed, 1);
    engine.RunFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, DelayLoopsAndYoyo) {
    std::vector<float> seen;
    // In frames: 4 of delay, then three passes of 10. An odd number of yoyo passes finishes on the
    // end value; an even number would finish back on 0.
    tweens.Play(Tween::Value(*button, 0.0f, 10.0f, 0.25f, [&](float v) { seen.push_back(v); })
                    .SetEase(Ease::Linear)
                    .SetDelay(0.1f)
                    .SetLoops(3, LoopType::Yoyo));
    engine.RunFrames(3);
    EXPECT_TRUE(seen.empty()) << "still in its delay at 0.075 s";
    // One frame uses up the delay and ten make the first pass.
    engine.RunFrames(1 + 10);
    EXPECT_FLOAT_EQ(seen.back(), 10.0f) << "first pass forwards";
    engine.RunFrames(5);
    EXPECT_NEAR(seen.back(), 5.0f, 1e-4f) << "second pass backwards";
    engine.RunFrames(5 + 10);
    EXPECT_FLOAT_EQ(seen.back(), 10.0f) << "third pass forwards, and the last";
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, CancelByTargetStopsEveryTweenOfThatObject) {
    int completed = 0;
    tweens.Play(Tween::Scale(*button, 2.0f, 1.0f).OnComplete([&] { ++completed; }));
    tweens.Play(Tween::LocalMove(*button, Vec3{5, 0, 0}, 1.0f).OnComplete([&] { ++completed; }));
    // The interval moves nothing, but a sequence counts as a tween of the objects its steps move,
    // and as one tween however many steps it has. That makes three for the button.
    tweens.Play(Tween::Sequence({Tween::Interval(0.2f), Tween::LocalRotate(*button, Vec3{0, 0, 90}, 1.0f)}));
    tweens.Play(Tween::Scale(*other, 2.0f, 1.0f));
    engine.RunFrames(10);
    EXPECT_TRUE(tweens.IsTweening(*button));
    // A copy, taken a quarter of the way through, to compare with after the cancel.
    const Transform before = button->local();

    EXPECT_EQ(tweens.Cancel(*button), 3);
    EXPECT_FALSE(tweens.IsTweening(*button));
    engine.RunFrames(40);
    EXPECT_EQ(button->local().scale, before.scale) << "stopped where it was";
    EXPECT_EQ(button->local().position, before.position);
    EXPECT_EQ(completed, 0) << "a plain cancel does not complete";
    EXPECT_EQ(ScaleX(other), 2.0f) << "other objects' tweens go on";

    // Completing first jumps to the end and runs the completions, also through a sequence.
    int steps = 0;
    tweens.Play(Tween::Scale(*button, 4.0f, 1.0f).OnComplete([&] { ++completed; }));
    tweens.Play(
        Tween::Sequence({Tween::LocalMove(*button, Vec3{1, 2, 0}, 1.0f), Tween::Call([&] { ++steps; }),
                         Tween::LocalMove(*button, Vec3{7, 0, 0}, 1.0f)})
            .SetLoops(Tween::INFINITE_LOOPS)
            .OnComplete([&] { ++steps; }));
    // Only 0.1 s in, so the sequence is still in its first step and its Call has not run yet.
    engine.RunFrames(4);
    EXPECT_EQ(tweens.Cancel(*button, true), 2);
    EXPECT_EQ(ScaleX(button), 4.0f);
    EXPECT_EQ(button->local().position, (Vec3{7, 0, 0})) << "an endless loop ends its running pass";
    EXPECT_EQ(completed, 1);
    // One from the skipped Call step and one from the sequence's own completion, so completing
    // runs the steps still ahead and not just the last.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeOnesStandStill) {
    tweens.Play(Tween::Scale(*button, 2.0f, 0.5f).SetRealTime());
    tweens.Play(Tween::Scale(*other, 2.0f, 0.5f));
    engine.time().timeScale = 0.0f;
    engine.RunFrames(20);
    EXPECT_EQ(ScaleX(button), 2.0f) << "the interface tween ran while the game was paused";
    EXPECT_EQ(ScaleX(other), 1.0f) << "the game tween stood still";
    // At half speed 20 frames add 0.25 s of game time, half of the duration; the 20 after that
    // finish it.
    engine.time().timeScale = 0.5f;
    engine.RunFrames(20);
    EXPECT_LT(ScaleX(other), 2.0f) << "half speed: half way in time";
    engine.RunFrames(20);
    EXPECT_EQ(ScaleX(other), 2.0f);
}

TEST_F(TweensTest, PulseGrowsInHalfASecondShrinksInOneAndRepeats) {
    TweenHandle pulse = tweens.Play(Pulse(*button));
    engine.time().timeScale = 0.0f;  // screens pulse while the game is paused
    struct Mark {
        int frame;
        float scale;
    };
    // 40 frames a second: 0.5 s is 20 frames, the cycle 60.
    for (Mark m : {Mark{20, 1.2f}, Mark{60, 1.0f}, Mark{80, 1.2f}, Mark{120, 1.0f}, Mark{620, 1.2f}}) {
        // Runs up to an absolute frame number, so the marks must be in ascending order. Frame 620
        // is ten cycles of 60 plus 20, which would show any drift that builds up.
        engine.RunFrames(m.frame - static_cast<int>(engine.frameCount()));
        EXPECT_FLOAT_EQ(ScaleX(button), m.scale) << "frame " << m.frame;
    }
    engine.RunFrames(10);
    // Frame 630 is 10 frames into the 40 of the shrinking half, so the size lies strictly between
    // the two ends.
    const float midway = ScaleX(button);
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 1.2f);
    EXPECT_TRUE(pulse.IsPlaying());

    // Hiding the target ends the pulse for good; it does not merely pause, as the unchanged size
    // after reactivation shows.
    button->SetActive(false);  // its screen was hidden
    engine.RunFrames(1);
    EXPECT_FALSE(pulse.IsPlaying());
    button->SetActive(true);
    engine.RunFrames(20);
    EXPECT_EQ(ScaleX(button), midway) << "the pulse stopped where it was";

    // The next pulse starts from the current size.
    pulse = tweens.Play(Pulse(*button));
    engine.RunFrames(20);
    // The peak is a fixed 1.2 reached after the same 20 frames, not 1.2 times the size the pulse
    // started from.
    EXPECT_FLOAT_EQ(ScaleX(button), 1.2f);
    pulse.Cancel();
    EXPECT_FALSE(tweens.IsTweening(*button));
}

TEST_F(TweensTest, CountUpShowsTheStartAtOnceAndEndsExactlyOnTheTarget) {
    struct Case {
        int from, to;
        float seconds, frameSeconds;
    };
    // The cases cover an even frame rate, a range with few distinct numbers, values above 2^24
    // where a float can no longer hold each integer, and counting down in coarse frames.
    for (Case c : {Case{0, 350, 2.0f, 0.025f}, Case{0, 7, 2.0f, 1.0f / 30.0f},
                   Case{98765000, 98766000, 1.0f, 0.017f}, Case{100, -3, 1.0f, 0.1f}}) {
        std::vector<int> shown;
        TweenHandle count =
            tweens.Play(CountUp(*button, c.from, c.to, c.seconds, [&](int v) { shown.push_back(v); }));
        // No frame has run yet, so this one call was made by Play itself.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), c.from) << "shown at once";
        // The division truncates, for example 1 / 0.017 to 58, so two more frames are run to get
        // past the end.
        const int frames = static_cast<int>(c.seconds / c.frameSeconds);
        for (int i = 0; i < frames + 2; ++i) engine.Frame(c.frameSeconds);
        EXPECT_FALSE(count.IsPlaying());
        EXPECT_EQ(shown.back(), c.to) << c.from << " -> " << c.to;
        // Leaves out the first and the last value. Repeats are allowed in between, but the target
        // must not show up early.
        for (size_t i = 1; i + 1 < shown.size(); ++i) {
            EXPECT_NE(shown[i], c.to) << "reaches the target only at the end";
            EXPECT_TRUE(c.to >= c.from ? shown[i] >= shown[i - 1] : shown[i] <= shown[i - 1]) << "monotonic";
        }
    }
    // Game time: a count-up stands still while the game is paused.
    std::vector<int> shown;
    tweens.Play(CountUp(*button, 0, 100, 1.0f, [&](int v) { shown.push_back(v); }));
    engine.time().timeScale = 0.0f;
    engine.RunFrames(80);
    EXPECT_EQ(shown.back(), 0);
}

TEST_F(TweensTest, DestroyedTargetEndsItsTweensSilently) {
    int completed = 0;
    Object* icon = scene.CreateObject("icon", button);
    tweens.Play(Tween::Scale(*icon, 2.0f, 0.5f).OnComplete([&] { ++completed; }));
    // The first step moves an object that lives on, and it is still running when the button is
    // destroyed at 0.125 s. Losing the target of a later step ends the whole sequence.
    tweens.Play(
        Tween::Sequence({Tween::Scale(*other, 2.0f, 0.2f), Tween::LocalMove(*icon, Vec3{1, 1, 0}, 0.5f)})
            .OnComplete([&] { ++completed; }));
    // A callback that would touch a destroyed owner: bound, so it dies with it.
    tweens.Play(Tween::Scale(*other, 3.0f, 0.5f).BindTo(*button).OnComplete([&] { ++completed; }));
    engine.RunFrames(5);
    // The icon is a child of the button and goes with it, which ends the two tweens that move it;
    // the third ends through its binding.
    scene.Destroy(*button);
    engine.RunFrames(40);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_LT(ScaleX(other), 3.0f);

    // Destroyed in a callback of its own tween, in the middle of a sequence.
    Object* flyer = scene.CreateObject("flyer");
    tweens.Play(
        Tween::Sequence({Tween::Scale(*flyer, 2.0f, 0.1f).OnComplete([&] { scene.DestroyImmediate(*flyer); }),
                         Tween::Scale(*flyer, 0.2f, 0.5f)}));
    // 20 frames are 0.5 s, less than the 0.6 s the two steps would take, so an empty player means
    // the sequence was dropped and did not just finish.
    engine.RunFrames(20);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, CallbacksMayChainAndCancelTweens) {
    // The chained form of the pulse: every completion plays the next step.
    int grows = 0;
    // The callbacks hold `grow` by reference, so it has to outlive the chain; the cancel below
    // ends the chain while it is still in scope.
    std::function<void()> grow = [&] {
        ++grows;
        tweens.Play(Tween::Scale(*button, 1.2f, 0.5f).OnComplete([&] {
            tweens.Play(Tween::Scale(*button, 1.0f, 0.5f).OnComplete(grow));
        }));
    };
    grow();
    engine.RunFrames(85);
    // A cycle is 40 frames, so 85 leave room for at least two starts even if a link takes an extra
    // frame to begin.
    EXPECT_GE(grows, 2);
    EXPECT_EQ(tweens.count(), 1u) << "one link of the chain at a time";
    tweens.Cancel(*button);
    EXPECT_EQ(tweens.count(), 0u);

    // A step that cancels its own sequence ends it at once: the next step never runs.
    tweens.Play(Tween::Sequence({Tween::Scale(*other, 2.0f, 0.1f).OnComplete([&] { tweens.Cancel(*other); }),
                                 Tween::LocalMove(*other, Vec3{9, 9, 0}, 0.1f)}));
    engine.RunFrames(10);
    // The move would need just 4 of the 10 frames, so the position would have changed had the
    // second step run.
    EXPECT_EQ(other->local().position, Vec3{});
    EXPECT_EQ(tweens.count(), 0u);
}

// Input dispatch runs in a system's BeginFrame: a click handler there may be the first to ask for the
// tween player, which joins the engine's systems while they are being called.
struct ClickSystem : EngineSystem {
    Object* button = nullptr;
    void BeginFrame(Engine& engine) override {
        // Matches in a single frame, so the tween is played once. In this test it is the first
        // call to Tweens::Of for the engine.
        if (button && engine.frameCount() == 2) Tweens::Of(engine).Play(Tween::Scale(*button, 2.0f, 0.1f));
    }
};

// Does without the fixture, which asks for the player while it is being set up and would have it
// in place before the first frame.
TEST(TweensFirstUseTest, APlayerAddedFromInsideAnotherSystemRunsFromTheNextFrame) {
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    // The engine owns the system; the returned pointer is kept to hand it the button later.
    auto* clicks = engine.AddSystem(std::make_unique<ClickSystem>());
    // Systems after it, up to the list's capacity, so that one more system moves the list under the loop.
    engine.AddSystem(std::make_unique<EngineSystem>());
    // Stops when size equals capacity, so the player's arrival forces the vector to reallocate; a
    // reference or iterator kept across the BeginFrame calls would then dangle.
    while (engine.systems().size() < engine.systems().capacity())
        engine.AddSystem(std::make_unique<EngineSystem>());
    clicks->button = scene.CreateObject("button");
    engine.RunFrames(6);
    // The exact end value means the tween got its full 0.1 s, 4 frames, within the six.
    EXPECT_EQ(clicks->button->local().scale.x, 2.0f);
}

}  // namespace
}  // namespace qv
