// The player's sound settings, in a headless engine with the real mixer and saved state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_synth.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "game/audio/audio_manager.h"
#include "game/core/rx_manager.h"

namespace qv {
namespace {

// Each test gets its own profile directory, named after the test, and calls Start again when it
// needs a second run of the game on the same saved settings.
class AudioManagerTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quorvane-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<Engine> engine;
    AudioManager* manager = nullptr;

    void SetUp() override {
        Log::SetStderr(false);
        // Clears what an interrupted earlier run may have left, since a first start needs an empty
        // profile.
        std::filesystem::remove_all(dir);
        Start();
    }
    void TearDown() override {
        // The engine goes before the directory its preference store was given.
        engine.reset();
        AudioManager::ResetForTests();
        std::filesystem::remove_all(dir);
        Log::SetStderr(true);
    }
    // A run of the game: a new engine on the same profile.
    void Start() {
        // The old engine is destroyed explicitly, because assigning the new one alone would build
        // it while the old still lived. The profile directory is left untouched, which is what
        // makes this a restart.
        engine.reset();
        AudioManager::ResetForTests();
        engine = std::make_unique<Engine>();
        AudioSystemOptions audio;
        audio.silent = true;
        engine->AddSystem(std::make_unique<AudioSystem>(audio));
        engine->AddSystem(std::make_unique<PreferenceStore>(dir.string()));
        Scene& home = engine->CreateScene("Home");
        Object* o = home.CreateObject("AudioManager");
        auto* click = o->AddComponent<AudioSource>();
        click->clip = "click";
        auto* effects = o->AddComponent<AudioSource>();
        manager = o->AddComponent<AudioManager>();
        // Both sources are assigned before the first frame runs; tests look at the mixer only
        // after it.
        manager->audioSourceClick = click->refAs<AudioSource>();
        manager->audioSourceE = effects->refAs<AudioSource>();
        engine->RunFrames(1);
    }
    float Db(const char* parameter) {
        // A value no test expects, so a parameter that GetFloat does not fill in fails the
        // comparison.
        float db = 1234.0f;
        engine->GetSystem<AudioSystem>()->mixer().GetFloat(parameter, db);
        return db;
    }
    // Looked up on each call, because Start replaces the engine and a kept reference would dangle.
    PreferenceStore& prefs() { return *engine->GetSystem<PreferenceStore>(); }
};

TEST_F(AudioManagerTest, FirstStartHasMusicAndEffectsFullAndVibrationOff) {
    EXPECT_FLOAT_EQ(Db("MusicVolum"), 0.0f);
    EXPECT_FLOAT_EQ(Db("SoundVolum"), 0.0f);
    // The keys work in opposite senses: a stored vibration key means on, while a stored music key
    // means muted.
    EXPECT_FALSE(prefs().HasKey(AudioManager::KEY_VIBRATION));
}

TEST_F(AudioManagerTest, TogglesTakeEffectAtOnceAndSurviveARestart) {
    manager->SetMusicOnorOff();
    manager->SetSoundOnorOff();
    manager->SetVibrationOnorOff();
    EXPECT_FLOAT_EQ(Db("MusicVolum"), AudioMixer::MIN_DB);
    EXPECT_FLOAT_EQ(Db("SoundVolum"), AudioMixer::MIN_DB);
    Start();
    EXPECT_FLOAT_EQ(Db("MusicVolum"), AudioMixer::MIN_DB) << "the muted music is read back at start";
    EXPECT_FLOAT_EQ(Db("SoundVolum"), AudioMixer::MIN_DB);
    EXPECT_TRUE(prefs().HasKey(AudioManager::KEY_VIBRATION));
    // `manager` is now the one Start made; the earlier pointer died with its engine.
    manager->SetMusicOnorOff();
    manager->SetVibrationOnorOff();
    EXPECT_FLOAT_EQ(Db("MusicVolum"), 0.0f);
    EXPECT_FALSE(prefs().HasKey(AudioManager::KEY_MUSIC)) << "toggled twice leaves no key";
    EXPECT_FALSE(prefs().HasKey(AudioManager::KEY_VIBRATION));
}

TEST_F(AudioManagerTest, ASecondEffectClipCutsTheFirstAndPlaysToItsEnd) {
    auto first = ClipSynth(0.5f).Tone(0.0f, 0.5f, 440.0f, 0.5f).Build("first");
    auto second = ClipSynth(0.3f).Tone(0.0f, 0.3f, 660.0f, 0.5f).Build("second");
    RxManager::playAudioE.Publish(first);
    RxManager::playAudioE.Publish(second);
    AudioSource* effects = manager->audioSourceE.Get();
    // No frame has run yet, so the switch must happen within Publish itself.
    EXPECT_EQ(effects->CurrentClip(), second);
    // A frame is 0.025 s here: 4 frames make 0.1 s, inside the 0.3 s clip, and 20 more make 0.6 s,
    // past its end.
    engine->RunFrames(4);
    EXPECT_TRUE(effects->isPlaying());
    engine->RunFrames(20);
    EXPECT_FALSE(effects->isPlaying()) << "0.3 s of clip is over after 0.6 s";
}

}  // namespace
}  // namespace qv
