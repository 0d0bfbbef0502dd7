/*
 * Checks the mixer by playing clips of constant value, so that an expected gain, end frame or loop
 * point becomes plain arithmetic on the rendered samples. The fixture builds a fresh 48 kHz mixer
 * for each test and looks up its Music and Sound groups. Play starts voices, RenderFrames moves
 * them on and returns left and right samples interleaved, and Update moves level transitions on
 * and lets go of finished voices.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

constexpr int RATE = 48000;

// A clip holding one value throughout, so every rendered sample shows the gain it got.
std::shared_ptr<AudioClip> Constant(float value, size_t frames, int rate = RATE, int channels = 1) {
    return std::make_shared<AudioClip>("dc", rate, channels, std::vector<float>(frames * channels, value));
}

class AudioMixerTest : public ::testing::Test {
  protected:
    // Declared before the group indices, because members are initialised in this order and
    // FindGroup needs a constructed mixer.
    AudioMixer mixer{RATE};
    int music = mixer.FindGroup("Music");
    int sound = mixer.FindGroup("Sound");

    VoiceSettings In(int group, float volume = 1.0f, bool loop = false) {
        VoiceSettings s;
        s.group = group;
        s.volume = volume;
        s.loop = loop;
        return s;
    }
};

// Levels add up in decibels along the path to the root: -6 for Master and -6 for Music give -12,
// while Sound gets Master's -6 alone.
TEST_F(AudioMixerTest, StandardLayoutHasMusicAndSoundUnderMaster) {
    ASSERT_GE(music, 0);
    ASSERT_GE(sound, 0);
    mixer.SetGroupLevel(mixer.FindGroup("Master"), -6.0f);
    mixer.SetGroupLevel(music, -6.0f);
    EXPECT_NEAR(mixer.GroupGain(music), AudioMixer::DecibelsToGain(-12.0f), 1e-6);
    EXPECT_NEAR(mixer.GroupGain(sound), AudioMixer::DecibelsToGain(-6.0f), 1e-6);
}

TEST_F(AudioMixerTest, SnapshotTransitionMovesLinearlyInDecibelsAndLandsExactly) {
    mixer.AddSnapshot({"Pause", {{"Music", -20.0f}}});
    ASSERT_TRUE(mixer.TransitionTo("Pause", 1.0f));
    // A 20 dB fall over one second is 5 dB for each quarter second.
    for (float expected : {-5.0f, -10.0f, -15.0f}) {
        mixer.Update(0.25f);
        EXPECT_NEAR(mixer.GroupLevel(music), expected, 1e-4);
        EXPECT_TRUE(mixer.isTransitioning());
    }
    mixer.Update(0.3f);  // overshoots the end: lands on the snapshot, not past it
    EXPECT_EQ(mixer.GroupLevel(music), -20.0f);
    EXPECT_FALSE(mixer.isTransitioning());
    EXPECT_EQ(mixer.GroupLevel(sound), 0.0f);  // not in the snapshot, left alone
    EXPECT_EQ(mixer.currentSnapshot(), "Pause");
}

TEST_F(AudioMixerTest, NewTransitionTakesOverFromTheLevelReached) {
    mixer.AddSnapshot({"Pause", {{"Music", -20.0f}}});
    mixer.AddSnapshot({"Home", {{"Music", 0.0f}}});
    mixer.TransitionTo("Pause", 1.0f);
    mixer.Update(0.5f);  // -10 dB
    // The new transition starts from -10 dB, not from Pause's -20, so halfway through its 0.2 s
    // the level is -5.
    mixer.TransitionTo("Home", 0.2f);
    mixer.Update(0.1f);
    EXPECT_NEAR(mixer.GroupLevel(music), -5.0f, 1e-4);
    mixer.Update(0.1f);
    EXPECT_EQ(mixer.GroupLevel(music), 0.0f);
    // Zero seconds is at once; an unknown snapshot changes nothing.
    mixer.TransitionTo("Pause", 0.0f);
    EXPECT_EQ(mixer.GroupLevel(music), -20.0f);
    EXPECT_FALSE(mixer.TransitionTo("Nowhere", 1.0f));
    EXPECT_EQ(mixer.currentSnapshot(), "Pause");
}

// The settings switch music and effects fully on (1) or off (0); the value becomes
// 20·log10(clamp(v, 0.001, 1)) dB on the exposed parameter.
TEST_F(AudioMixerTest, VolumeParametersAtTheSettingsValues) {
    struct Case {
        const char* parameter;
        float setting;
        float db;
        float amplitude;
    };
    for (const Case& c : {Case{"MusicVolum", 1.0f, 0.0f, 1.0f}, Case{"MusicVolum", 0.0f, -60.0f, 0.001f},
                          Case{"SoundVolum", 1.0f, 0.0f, 1.0f}, Case{"SoundVolum", 0.0f, -60.0f, 0.001f}}) {
        SCOPED_TRACE(std::string(c.parameter) + " at " + std::to_string(c.setting));
        // The clamp keeps log10 away from zero: setting 0 becomes 0.001, whose logarithm is -3,
        // giving -60 dB and an amplitude of 0.001.
        ASSERT_TRUE(mixer.SetFloat(c.parameter, 20.0f * std::log10(std::clamp(c.setting, 0.001f, 1.0f))));
        // Starts at a value no case expects, so a GetFloat that returned true without writing
        // would be caught.
        float db = 1.0f;
        ASSERT_TRUE(mixer.GetFloat(c.parameter, db));
        EXPECT_NEAR(db, c.db, 1e-4);
        int group = std::string(c.parameter) == "MusicVolum" ? music : sound;
        VoiceId v = mixer.Play(Constant(1.0f, 1000), In(group));
        auto out = mixer.RenderFrames(100);
        // The left sample of frame 25. The tolerance scales with the amplitude, as a fixed 0.001
        // would let silence pass for -60 dB.
        EXPECT_NEAR(out[50], c.amplitude, c.amplitude * 1e-3);
        // The clip has 900 frames left and would otherwise be added to the next case's voice.
        mixer.Stop(v);
    }
    float unused;
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("MusicVolume", unused));
}

// The parameter and the group level are kept apart and both apply to the voice, so a snapshot that
// sets Music to 0 dB cannot undo the mute. The output must be exactly zero, not merely quiet.
TEST_F(AudioMixerTest, MutedSettingHoldsThroughSnapshots) {
    mixer.AddSnapshot({"Home", {{"Music", 0.0f}, {"Sound", 0.0f}}});
    mixer.SetFloat("MusicVolum", AudioMixer::MIN_DB);
    mixer.TransitionTo("Home", 0.0f);
    mixer.Play(Constant(1.0f, 1000), In(music));
    auto out = mixer.RenderFrames(200);
    for (float s : out) ASSERT_EQ(s, 0.0f);
}

// -6 dB is a factor of about 0.501, so 0.8 comes out near 0.401. The check starts at sample 0, so
// a new voice must begin at its full gain with no fade-in.
TEST_F(AudioMixerTest, VoiceAtMinusSixDecibelsRendersAtHalfAmplitude) {
    mixer.SetFloat("SoundVolum", -6.0f);
    mixer.Play(Constant(0.8f, 4800), In(sound));
    auto out = mixer.RenderFrames(1000);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.4f, 0.002f) << "sample " << i;
}

TEST_F(AudioMixerTest, ClipEndsOnItsLastFrameAndLoopWraps) {
    auto clip = Constant(0.5f, 100);
    VoiceId once = mixer.Play(clip, In(sound));
    const float level = clip->Sample(0, 0);  // 0.5 as 16 bits hold it
    auto out = mixer.RenderFrames(150);
    EXPECT_EQ(out[2 * 99], level);
    for (int i = 100; i < 150; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
    EXPECT_FALSE(mixer.IsPlaying(once));
    // The finished voice keeps its clip until the main thread's update, so the audio thread never frees it.
    EXPECT_EQ(clip.use_count(), 2);
    mixer.Update(0.0f);
    EXPECT_EQ(clip.use_count(), 1);

    VoiceId looping = mixer.Play(clip, In(sound, 1.0f, true));
    out = mixer.RenderFrames(250);
    for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], level) << "frame " << i;
    EXPECT_TRUE(mixer.IsPlaying(looping));
    // 250 frames go through the 100-frame loop twice and stop 50 frames into the third round; the
    // time is counted within the clip, not since Play.
    EXPECT_NEAR(mixer.PlaybackTime(looping), 50.0f / RATE, 1e-6);
}

// Heard frames are the clip's duration at the mixer's rate, divided by the pitch. 441 frames at
// 44100 Hz last 10 ms, which is 480 frames at 48 kHz; pitch 2 makes that 240 and pitch 0.5 makes
// it 960.
TEST_F(AudioMixerTest, PitchAndClipRateSetHowLongAClipLasts) {
    struct Case {
        int clipRate;
        float pitch;
        int heardFrames;
    };
    for (const Case& c :
         {Case{48000, 1.0f, 480}, Case{48000, 2.0f, 240}, Case{44100, 1.0f, 480}, Case{48000, 0.5f, 960}}) {
        SCOPED_TRACE(std::to_string(c.clipRate) + " Hz at pitch " + std::to_string(c.pitch));
        VoiceSettings s = In(sound);
        s.pitch = c.pitch;
        mixer.Play(Constant(1.0f, c.clipRate / 100, c.clipRate), s);  // 10 ms of clip
        // Outlasts the longest case, 960 frames, so this voice has ended before the next case
        // starts its own.
        auto out = mixer.RenderFrames(1200);
        int heard = 0;
        for (int i = 0; i < 1200; ++i) heard += out[2 * i] != 0.0f;
        EXPECT_NEAR(heard, c.heardFrames, 1);
    }
}

TEST_F(AudioMixerTest, VoicesSumAndPanSplitsTheSides) {
    mixer.Play(Constant(0.25f, 1000), In(sound));
    VoiceSettings right = In(music, 0.5f);
    // Full right takes this voice off the left side. Volume 0.5 on samples of 0.5 adds 0.25 on the
    // right, while the centred mono voice gives its 0.25 to both sides.
    right.pan = 1.0f;
    mixer.Play(Constant(0.5f, 1000, RATE, 2), right);
    auto out = mixer.RenderFrames(10);
    const float step = 1.0f / AudioClip::FULL_SCALE;  // the clips' 16-bit rounding
    EXPECT_NEAR(out[0], 0.25f, step);                 // left: the centred voice alone
    EXPECT_NEAR(out[1], 0.25f + 0.25f, step);         // right: both
}

TEST_F(AudioMixerTest, MutedGroupIsSilentAndLevelChangesGlideWithoutSteps) {
    mixer.SetGroupLevel(sound, AudioMixer::MIN_DB);
    mixer.Play(Constant(1.0f, 48000), In(sound, 1.0f, true));
    auto out = mixer.RenderFrames(512);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    // Unmuting ramps across the next block instead of jumping.
    mixer.SetGroupLevel(sound, 0.0f);
    out = mixer.RenderFrames(256);
    EXPECT_LT(out[0], 0.01f);
    // An even climb from 0 to 1 over 256 frames moves 1/256 per frame; the limit of 1/200 leaves a
    // little room, yet a jump fails it.
    for (int i = 1; i < 256; ++i) ASSERT_LE(out[2 * i] - out[2 * i - 2], 1.0f / 200.0f);
    EXPECT_NEAR(out[2 * 255], 1.0f, 1e-5);
}

TEST_F(AudioMixerTest, InaudibleVoicesKeepTimeAsIfHeard) {
    // Muted voices are not mixed, but the music of a hidden screen keeps its place and a muted one-shot still
    // ends on time.
    mixer.SetGroupLevel(sound, AudioMixer::MIN_DB);
    VoiceId shot = mixer.Play(Constant(0.5f, 4800), In(sound));
    VoiceId loop = mixer.Play(Constant(0.5f, 48000), In(sound, 1.0f, true));
    mixer.RenderFrames(2400);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    EXPECT_NEAR(mixer.PlaybackTime(loop), 0.05f, 1e-4f);
    // Makes 7200 frames in total, or 0.15 s: past the end of the 4800-frame one-shot and still in
    // the loop's first round.
    auto out = mixer.RenderFrames(4800);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_NEAR(mixer.PlaybackTime(loop), 0.15f, 1e-4f);
}

TEST_F(AudioMixerTest, FullBudgetStealsTheOldestOneShotAndSparesLoops) {
    VoiceId music0 = mixer.Play(Constant(0.1f, 48000), In(music, 1.0f, true));
    std::vector<VoiceId> shots;
    // Starts at 1 because the music loop already holds a voice, so the budget is exactly full
    // afterwards.
    for (int i = 1; i < AudioMixer::MAX_VOICES; ++i)
        shots.push_back(mixer.Play(Constant(0.1f, 48000), In(sound)));
    EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::MAX_VOICES);

    VoiceId late = mixer.Play(Constant(0.1f, 48000), In(sound));
    EXPECT_TRUE(mixer.IsPlaying(late));
    EXPECT_TRUE(mixer.IsPlaying(music0));
    EXPECT_FALSE(mixer.IsPlaying(shots[0]));
    EXPECT_TRUE(mixer.IsPlaying(shots[1]));
    EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::MAX_VOICES);

    // A higher priority keeps a voice past older and newer ones alike.
    VoiceSettings important = In(sound);
    important.priority = 1;
    mixer.StopAll();
    VoiceId kept = mixer.Play(Constant(0.1f, 48000), important);
    // Together with kept this asks for six voices more than fit. Nothing is rendered, so no clip
    // ends by itself and voices go by stealing alone.
    for (int i = 0; i < AudioMixer::MAX_VOICES + 5; ++i) mixer.Play(Constant(0.1f, 48000), In(sound));
    EXPECT_TRUE(mixer.IsPlaying(kept));
}

TEST_F(AudioMixerTest, PausedVoiceHoldsItsPlaceAndStoppedIdsReadAsGone) {
    VoiceId v = mixer.Play(Constant(1.0f, 1000), In(sound));
    mixer.RenderFrames(100);
    mixer.SetPaused(v, true);
    EXPECT_EQ(mixer.State(v), VoiceState::Paused);
    auto out = mixer.RenderFrames(100);
    EXPECT_EQ(out[0], 0.0f);
    mixer.SetPaused(v, false);
    mixer.RenderFrames(100);
    // The 100 frames before the pause and the 100 after it count; the 100 rendered while paused do
    // not.
    EXPECT_NEAR(mixer.PlaybackTime(v), 200.0f / RATE, 1e-6);
    mixer.Stop(v);
    EXPECT_EQ(mixer.State(v), VoiceState::None);
    // Id 0 stands for no voice: Play returns it for a null clip, and State accepts it.
    EXPECT_EQ(mixer.Play(nullptr), 0u);
    EXPECT_EQ(mixer.State(0), VoiceState::None);
}

}  // namespace
}  // namespace qv
