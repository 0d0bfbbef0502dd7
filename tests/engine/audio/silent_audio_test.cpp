// Sound nobody hears: voices moved on without mixing end and loop where mixing them would, and the
// synthesized clips come back from the disk cache as they were made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/engine_sound_synth.h"

namespace qv {
namespace {

constexpr int RATE = 48000;

std::shared_ptr<AudioClip> Ramp(int frames, int rate = RATE) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / frames;
    return std::make_shared<AudioClip>("ramp", rate, 1, std::move(s));
}

// Two mixers with the same voices: one rendered, one advanced; a table of voice settings.
TEST(SilentAudioTest, AdvancedVoicesEndAndLoopWhereRenderedOnesDo) {
    struct Case {
        const char* name;
        VoiceSettings settings;
        int clipRate;
    };
    VoiceSettings looped;
    looped.loop = true;
    VoiceSettings fast;
    fast.pitch = 1.7f;
    const Case cases[] = {
        {"one-shot", {}, RATE}, {"loop", looped, RATE}, {"pitched", fast, RATE}, {"other rate", {}, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer heard(RATE), silent(RATE);
        auto clip = Ramp(5000, c.clipRate);
        VoiceId a = heard.Play(clip, c.settings), b = silent.Play(clip, c.settings);
        for (int chunk : {1200, 1200, 1200, 1200, 1200, 3000}) {
            heard.RenderFrames(chunk);
            silent.Advance(chunk);
            EXPECT_EQ(heard.IsPlaying(a), silent.IsPlaying(b));
            EXPECT_NEAR(heard.PlaybackTime(a), silent.PlaybackTime(b), 1e-4f);
        }
    }
}

TEST(SilentAudioTest, AnAdvancedEngineVoiceGlidesToItsSpeed) {
    AudioMixer mixer(RATE);
    auto engine = std::make_shared<EngineSoundSynth>();
    mixer.PlayLive(engine, {});
    engine->SetRpm(5000.0f);
    mixer.Advance(RATE / 50);  // 20 ms: still on the way
    EXPECT_GT(engine->heardRpm(), 900.0f);
    EXPECT_LT(engine->heardRpm(), 5000.0f * 0.95f);
    mixer.Advance(RATE / 2);
    EXPECT_NEAR(engine->heardRpm(), 5000.0f, 5.0f);
}

class ClipCacheTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvane-clip-cache-" + std::to_string(::getpid()));
    ClipCacheTest() { std::filesystem::remove_all(dir); }
    ~ClipCacheTest() override { std::filesystem::remove_all(dir); }
};

// The file of the mapping /proc/self/maps shows at `address`, empty for memory of the process's own.
std::string MappedFileAt(const void* address) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, file;
        fields >> range >> perms >> offset >> device >> inode >> file;
        const size_t dash = range.find('-');
        const uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (at >= from && at < to) return file;
    }
    return {};
}

bool SameSamples(const AudioClip& a, const AudioClip& b) {
    return std::ranges::equal(a.pcm(), b.pcm());
}

TEST_F(ClipCacheTest, TheSecondStartPlaysTheClipsTheFirstMadeFromTheFile) {
    AudioLibrary first;
    first.AddSynthesizedClips(dir.string());
    ASSERT_FALSE(std::filesystem::is_empty(dir)) << "the clips were not kept";
    AudioLibrary second;
    second.AddSynthesizedClips(dir.string());
    ASSERT_EQ(second.Names(), first.Names());
    const std::string file = (*std::filesystem::directory_iterator(dir)).path().filename().string();
    for (const std::string& name : first.Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(second.Find(name)->sampleRate(), first.Find(name)->sampleRate());
        EXPECT_TRUE(SameSamples(*second.Find(name), *first.Find(name)));
        // Mapped, not copied: the music alone would be megabytes of the game's own memory.
        EXPECT_TRUE(MappedFileAt(second.Find(name)->pcm().data()).ends_with("/" + file));
    }
}

TEST_F(ClipCacheTest, ADamagedCacheIsMadeAgainNotBelieved) {
    AudioLibrary made;
    made.AddSynthesizedClips();  // no cache: made here, not read from the file cut below
    AudioLibrary().AddSynthesizedClips(dir.string());
    const std::string path = (*std::filesystem::directory_iterator(dir)).path().string();
    const auto size = std::filesystem::file_size(path);
    for (auto cut : {size / 2, size - 1, uintmax_t{5}}) {
        SCOPED_TRACE(cut);
        std::filesystem::resize_file(path, cut);
        AudioLibrary again;
        again.AddSynthesizedClips(dir.string());
        EXPECT_TRUE(SameSamples(*again.Find("coin"), *made.Find("coin")));
        EXPECT_EQ(std::filesystem::file_size(path), size) << "the cache was not written anew";
    }
}

}  // namespace
}  // namespace qv
