#include "engine/audio/engine_sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio_mixer.h"

namespace qv {
namespace {

constexpr int RATE = 48000;

// Power of one frequency in a block (Goertzel), per sample.
double PowerAt(const std::vector<float>& stereo, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / RATE, c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    const size_t n = stereo.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        double s = stereo[2 * i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / (n * n);
}

class EngineSoundSynthTest : public ::testing::Test {
  protected:
    AudioMixer mixer{RATE};
    std::shared_ptr<EngineSoundSynth> engine = std::make_shared<EngineSoundSynth>();
    VoiceId voice = mixer.PlayLive(engine, {});
};

TEST_F(EngineSoundSynthTest, LiveVoicePitchFollowsTheEngineSpeed) {
    ASSERT_TRUE(mixer.IsPlaying(voice));
    for (float rpm : {1200.0f, 3000.0f, 6000.0f}) {
        SCOPED_TRACE(rpm);
        engine->SetRpm(rpm);
        mixer.RenderFrames(RATE / 2);  // let the glide settle
        EXPECT_NEAR(engine->heardRpm(), rpm, rpm * 0.001f);
        auto out = mixer.RenderFrames(RATE);  // 1 Hz resolution
        const double firing = engine->FiringFrequency(rpm);
        const double there = PowerAt(out, firing);
        // The firing frequency stands well above frequencies a little off it.
        EXPECT_GT(there, 20.0 * PowerAt(out, firing * 1.3));
        EXPECT_GT(there, 20.0 * PowerAt(out, firing * 0.77));
    }
}

TEST_F(EngineSoundSynthTest, SpeedJumpGlidesWithoutSteps) {
    engine->SetRpm(900.0f);
    mixer.RenderFrames(RATE / 4);
    // Largest sample-to-sample change while holding the top speed: the roughest the sound gets by itself.
    engine->SetRpm(7000.0f);
    engine->SetThrottle(1.0f);
    mixer.RenderFrames(RATE / 2);
    auto steady = mixer.RenderFrames(RATE / 4);
    float roughest = 0.0f;
    for (size_t i = 2; i < steady.size(); i += 2)
        roughest = std::max(roughest, std::fabs(steady[i] - steady[i - 2]));

    engine->SetRpm(900.0f);
    engine->SetThrottle(0.0f);
    mixer.RenderFrames(RATE / 2);
    engine->SetRpm(7000.0f);  // a jump, as a frame of full gas hands it over
    engine->SetThrottle(1.0f);
    auto jump = mixer.RenderFrames(RATE / 50);
    EXPECT_LT(engine->heardRpm(), 7000.0f * 0.95f);  // still gliding after 20 ms
    EXPECT_GT(engine->heardRpm(), 900.0f);
    for (size_t i = 2; i < jump.size(); i += 2)
        ASSERT_LE(std::fabs(jump[i] - jump[i - 2]), roughest * 1.05f) << "frame " << i / 2;
}

}  // namespace
}  // namespace qv
