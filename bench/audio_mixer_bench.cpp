// What the game's sound costs: one second of audio mixed at 48 kHz in the sound card's blocks of 1024
// frames, with the two music loops (one faded out by the ride's snapshot), the engine's live voice and eight
// effects playing at once — the busiest a ride sounds. The result is CPU time per second of audio (a
// fraction of a core: 5 ms per second is half a percent).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/audio/mixer_description.h"

namespace {

constexpr int RATE = 48000;
constexpr int DEVICE_BLOCK = 1024;

const qv::AudioLibrary& Library() {
    static qv::AudioLibrary library = [] {
        qv::AudioLibrary l;
        l.AddSynthesizedClips();
        return l;
    }();
    return library;
}

// The game's mixer (data/audio/mixer.json) in the ride's snapshot, with what a busy ride plays.
std::unique_ptr<qv::AudioMixer> BusyRide(int effects) {
    auto mixer = std::make_unique<qv::AudioMixer>(RATE);
    qv::MixerDescription description;
    qv::DataError error;
    if (qv::MixerDescription::LoadFile(std::string(QV_DEFAULT_DATA_DIR) + "/audio/mixer.json", description,
                                       error))
        mixer->Configure(description);
    mixer->TransitionTo("Gameplay", 0.0f);
    auto group = [&](const char* name) { return mixer->FindGroup(name); };
    auto play = [&](const char* clip, const char* in, bool loop) {
        qv::VoiceSettings s;
        s.group = group(in);
        s.loop = loop;
        mixer->Play(Library().Find(clip), s);
    };
    play("music_home", "MusicHome", true);
    play("music_ride", "MusicRide", true);
    auto engine = std::make_shared<qv::EngineSoundSynth>();
    engine->SetRpm(4500.0f);
    engine->SetThrottle(1.0f);
    qv::VoiceSettings live;
    live.group = group("Sound");
    mixer->PlayLive(engine, live);
    const char* shots[] = {"crash", "explosion", "whoosh", "flip", "coin", "engine_start", "star3", "click"};
    for (int i = 0; i < effects; ++i) play(shots[i % 8], "Sound", true);
    return mixer;
}

void BM_MixOneSecond(benchmark::State& state) {
    auto mixer = BusyRide(static_cast<int>(state.range(0)));
    std::vector<float> out(2 * DEVICE_BLOCK);
    for (auto _ : state) {
        for (int done = 0; done < RATE; done += DEVICE_BLOCK) mixer->Render(out.data(), DEVICE_BLOCK);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::to_string(mixer->activeVoiceCount()) + " voices");
}
BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// The same second on the silent device (headless runs): the voices move on without being mixed.
void BM_AdvanceOneSecond(benchmark::State& state) {
    auto mixer = BusyRide(8);
    for (auto _ : state) mixer->Advance(RATE);
    state.SetLabel(std::to_string(mixer->activeVoiceCount()) + " voices");
}
BENCHMARK(BM_AdvanceOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
