#include "game/bike/moto_controller.h"

#include "bike_fixture.h"
#include "engine/audio/audio_source.h"
#include "game/bike/bike_audio_control.h"

namespace qv {
namespace {

using MotoControllerTest = BikeFixture;

TEST_F(MotoControllerTest, TheFirstGasStepAddsNoSpeedThenTheSpinGrowsWithTheTimer) {
    ASSERT_NE(controller(), nullptr);
    controller()->AddSpeed();
    Step();
    EXPECT_EQ(wheel()->angularVelocity(), 0.0f) << "the gas timer stands at 0 on the first step";
    Step();
    float early = wheel()->angularVelocity();
    EXPECT_LT(early, 0.0f) << "forward spin is clockwise";
    Step(10);
    EXPECT_LT(wheel()->angularVelocity(), early);
    EXPECT_GE(wheel()->angularVelocity(), -controller()->maxSpeedWheel);
}

TEST_F(MotoControllerTest, AWheelAtOrBeyondItsLimitGetsNoGasAndIsNotClamped) {
    struct Case {
        float share;  // of maxSpeedWheel, counter-clockwise positive
    };
    for (Case c : {Case{-1.5f}, Case{1.5f}, Case{1.0f}}) {
        SCOPED_TRACE(c.share);
        wheel()->SetDamping(0.0f, 0.0f);  // nothing but the controller changes the spin
        controller()->AddSpeed();
        Step(30);  // the gas timer is well above 0
        float limit = controller()->maxSpeedWheel;
        wheel()->SetAngularVelocity(c.share * limit);
        // The body keeps radians: "at the limit" is the limit as the body reads it back.
        if (c.share == 1.0f) controller()->maxSpeedWheel = limit = wheel()->angularVelocity();
        Step();
        EXPECT_FLOAT_EQ(wheel()->angularVelocity(), c.share * limit);
    }
}

TEST_F(MotoControllerTest, ReleasedGasFallsBackToFullPowerAtOnceAndRunsDownInHalfASecond) {
    // The timer's own defaults, whatever the bike's tuning.
    controller()->timeMaxGas = 1.0f;
    controller()->downGasSpeed = 2.0f;
    controller()->AddSpeed();
    Step(150);
    EXPECT_NEAR(controller()->timeGas(), 3.0f, 1e-3f);
    controller()->StopSpeed();
    Step();
    EXPECT_NEAR(controller()->timeGas(), 1.0f - 0.02f * 2.0f, 1e-5f);
    Step(24);  // 0.5 s after the release
    EXPECT_NEAR(controller()->timeGas(), 0.0f, 1e-4f);
    Step(2);
    EXPECT_EQ(controller()->timeGas(), 0.0f);
}

// Spins the frame at a fixed rate through a flight of `steps`, then lands.
void Fly(BikeFixture& t, float degreesPerSecond, int steps) {
    for (int i = 0; i < steps; ++i) {
        t.frame()->SetAngularVelocity(degreesPerSecond);
        t.Step();
    }
    t.Rest();
    t.Touch();
    t.Step();
}

TEST_F(MotoControllerTest, FlipsCountOnlyInFlightsLongerThanOneAndAHalfSeconds) {
    struct Case {
        float rate;
        int steps;
        std::vector<int> published;
        bool flipSound;
    };
    const Case cases[] = {
        {300.0f, 70, {}, false},   // 1.4 s with a back-flip
        {300.0f, 80, {1}, true},   // 1.6 s with a back-flip
        {-500.0f, 80, {2}, true},  // two forward flips: the count is positive
        {0.0f, 80, {}, false},     // a long flight without a flip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " deg/s for " << c.steps << " steps");
        flips.clear();
        BikeAudioControl* audio = controller()->bikeAudio.Get();
        audio->audioPlayerFlip->Stop();
        Fly(*this, c.rate, c.steps);
        EXPECT_EQ(flips, c.published);
        EXPECT_EQ(audio->audioPlayerFlip->isPlaying(), c.flipSound);
        EXPECT_EQ(controller()->flip(), 0);
        EXPECT_EQ(controller()->timeFly(), 0.0f);
        Touch();
        Step();
    }
}

TEST_F(MotoControllerTest, TheFlightSoundPlaysAtOneAndAHalfSecondsUnlessAFlipCameFirst) {
    AudioSource* whoosh = controller()->bikeAudio->audioPlayer.Get();
    ASSERT_NE(whoosh, nullptr);
    for (int i = 0; i < 78; ++i) {
        frame()->SetAngularVelocity(400.0f);  // upside down after under half a second
        Step();
    }
    EXPECT_NE(controller()->flip(), 0);
    EXPECT_FALSE(whoosh->isPlaying());
    Rest();
    Touch();
    Step();

    Step(78);  // the same flight without a flip
    EXPECT_TRUE(whoosh->isPlaying());
}

TEST_F(MotoControllerTest, LeaningInTheAirTurnsTheFrameHarderThanOnTheGround) {
    struct Case {
        int rotate;
        bool ground;
        bool gas;
        float expectedShare;  // of the torque of leaning back on the ground
    };
    MotoController& c = *controller();
    const float right = c.speedAngleRight * MotoController::WHEELIE_SHARE / c.speedAngleLeft;
    const Case cases[] = {
        {1, true, false, 1.0f},    {-1, true, false, -1.0f}, {1, false, false, 1.2f},
        {-1, false, false, -1.2f}, {0, true, true, right},   {0, false, false, 0.0f},
    };
    float reference = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rotate " << k.rotate << (k.ground ? " on the ground" : " in the air"));
        k.rotate == 1 ? c.RotateLeft() : k.rotate == -1 ? c.RotateRight() : c.NotRotate();
        if (k.gas) c.AddSpeed();  // the timer is at 0: this step's gas adds no spin
        // The world steps before the controller: its torque of one step shows in the next world step.
        Rest();
        if (k.ground) Touch();
        Step();
        Rest();
        Step();
        float turn = frame()->angularVelocity();
        if (reference == 0.0f) reference = turn;
        EXPECT_NE(reference, 0.0f);
        EXPECT_NEAR(turn / reference, k.expectedShare, 0.02f);
        c.StopSpeed();
        c.NotRotate();
        Step(60);
    }
}

}  // namespace
}  // namespace qv
