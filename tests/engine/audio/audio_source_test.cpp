/*
 * Runs audio sources inside a headless engine and checks what reaches the mixer. The fixture adds
 * the audio system to the engine, and Source builds an object with one AudioSource and hands it to
 * the scene. From there RunFrames moves game and sound on together, 1200 samples of a 48 kHz clip
 * per frame, so lengths can be counted in frames. Results are read from the source or from the
 * system's mixer.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace qv {
namespace {

// A headless game: the engine with the shipped mixer, the synthesized clips and the silent device, run in
// frames of 1/40 s.
class AudioSourceTest : public ::testing::Test {
  protected:
    // Runs after the members are initialised, so the scene exists before the audio system joins
    // the engine. The log's stderr switch outlives the fixture, hence the destructor turns it back
    // on.
    AudioSourceTest() {
        Log::SetStderr(false);
        audio =
            engine.AddSystem(std::make_unique<AudioSystem>(AudioSystem::GameOptions(QV_TEST_DATA_DIR, true)));
        // A half-second clip: exactly 20 frames.
        audio->library().Add("half",
                             std::make_shared<AudioClip>("half", 48000, 1, std::vector<float>(24000, 0.5f)));
    }
    ~AudioSourceTest() override { Log::SetStderr(true); }

    // The scene owns the object after Adopt, so the returned pointer is borrowed. With
    // playOnEnable set, a known clip is already playing when this returns.
    AudioSource* Source(const std::string& clip, bool playOnEnable = false) {
        // Built outside the scene and adopted, as a template is: the fields are set before it is enabled.
        auto o = std::make_unique<Object>("speaker", nullptr);
        auto* s = static_cast<AudioSource*>(o->AttachComponent(std::make_unique<AudioSource>(), false));
        s->clip = clip;
        s->playOnEnable = playOnEnable;
        scene.Adopt(std::move(o));
        return s;
    }

    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, HeadlessRunUsesTheSilentDeviceAndTheShippedMixer) {
    EXPECT_TRUE(audio->isSilent());
    float db;
    EXPECT_TRUE(audio->mixer().GetFloat("MusicVolum", db));
    EXPECT_NE(audio->mixer().FindSnapshot("Gameplay"), nullptr);
    for (const char* name :
         {"click", "coin", "crash", "explosion", "whoosh", "jingle", "music_home", "music_ride"})
        EXPECT_TRUE(audio->library().Contains(name)) << name;
}

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOnTheEngineClock) {
    AudioSource* s = Source("half", true);
    EXPECT_TRUE(s->isPlaying());
    // 19 frames cover 0.475 s of the half second; the twentieth reaches the end, and the voice is
    // over within that same frame.
    engine.RunFrames(19);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->playbackTime(), 19 / 40.0f, 1e-3);
    engine.RunFrames(1);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    // 1.5 s is three lengths of the clip, so a source still playing must have looped.
    engine.RunFrames(60);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndDisablingStopsEverything) {
    AudioSource* s = Source("music_ride");
    s->loop = true;
    s->group = "Music";
    s->Play();
    // A one-shot takes a voice of its own, so the coin does not replace the music.
    s->PlayOneShot(audio->library().Find("coin"));
    EXPECT_EQ(audio->mixer().activeVoiceCount(), 2);
    engine.RunFrames(40);  // the coin is long over, the music goes on
    EXPECT_EQ(audio->mixer().activeVoiceCount(), 1);
    EXPECT_TRUE(s->isPlaying());
    // Takes effect at once: the checks below run no frame in between.
    s->object().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->mixer().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, UnknownClipStaysQuietAndSaysSo) {
    std::vector<std::string> lines;
    // Added before the source is made, as playOnEnable tries the clip inside Source. The lambda
    // refers to the local vector, so the sink must go before the test can return.
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    AudioSource* s = Source("no_such_clip", true);
    Log::RemoveSink(sink);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no clip named 'no_such_clip'"), std::string::npos);
}

TEST_F(AudioSourceTest, SnapshotTransitionRunsOnRealTimeWhileTheGameIsPaused) {
    int music = audio->mixer().FindGroup("Music");
    audio->mixer().TransitionTo("Pause", 1.0f);  // Music 0 → -6 dB
    // Stops game time only. The transition still moves 1/40 s a frame, so 20 frames take it
    // through half of its 6 dB.
    engine.time().timeScale = 0.0f;
    engine.RunFrames(20);
    EXPECT_NEAR(audio->mixer().GroupLevel(music), -3.0f, 0.01f);
    engine.RunFrames(20);
    EXPECT_EQ(audio->mixer().GroupLevel(music), -6.0f);
}

TEST_F(AudioSourceTest, LiveSourceFeedsTheEngineSynthAndFieldChangesReachTheVoice) {
    AudioSource* s = Source("");
    auto synth = std::make_shared<EngineSoundSynth>();
    s->SetGenerator(synth);
    s->loop = true;
    s->Play();
    // The voice shares the synth and picks up the new speed while running; 20 frames give the
    // glide half a second to settle.
    synth->SetRpm(4000.0f);
    engine.RunFrames(20);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(synth->heardRpm(), 4000.0f, 4.0f);

    // Volume written as a field is handed to the voice at the end of the frame.
    auto& mixer = audio->mixer();
    s->volume = 0.0f;
    engine.RunFrames(1);
    // Rendered straight from the mixer to see the samples. They are zero from the first one, so
    // the frame before has already brought the gain down.
    auto out = mixer.RenderFrames(300);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioSourceTest, RegisteredWithItsFields) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    const ComponentType* type = registry.Find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* key : {"clip", "volume", "pitch", "pan", "loop", "playOnEnable", "group", "priority"})
        EXPECT_NE(type->fields->Find(key), nullptr) << key;
    auto c = registry.Create("AudioSource");
    ReadContext ctx("speaker.json");
    // Three of the eight keys are enough for the read to succeed; the others may be left out.
    ASSERT_TRUE(
        type->fields->Read(c.get(), Json::parse(R"({"clip": "coin", "group": "Music", "loop": true})"), ctx));
    auto* s = static_cast<AudioSource*>(c.get());
    EXPECT_EQ(s->clip, "coin");
    EXPECT_EQ(s->group, "Music");
    EXPECT_TRUE(s->loop);
}

}  // namespace
}  // namespace qv
