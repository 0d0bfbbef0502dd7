#include "engine/audio/audio_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace qv {
namespace {

// A 16-bit PCM WAV file, written by hand so the test does not lean on the decoder it checks.
void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(rate);
    u32(rate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class AudioLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qv_audio_library_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AudioLibraryTest, WavFilesLoadAsFloatClipsNamedAfterTheFile) {
    std::vector<int16_t> stereo;
    for (int i = 0; i < 4800; ++i) {
        stereo.push_back(16384);   // left +0.5
        stereo.push_back(-16384);  // right -0.5
    }
    WriteWav((dir / "horn.wav").string(), 48000, 2, stereo);
    WriteWav((dir / "odd_rate.wav").string(), 22050, 1, std::vector<int16_t>(2205, 8192));
    std::ofstream(dir / "broken.wav") << "not a wav";

    AudioLibrary library;
    std::vector<std::string> errors;
    Log::SetStderr(false);
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
    EXPECT_EQ(library.LoadDirectory(dir.string()), 2);
    Log::RemoveSink(sink);
    Log::SetStderr(true);

    auto horn = library.Find("horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->channels(), 2);
    EXPECT_EQ(horn->sampleRate(), 48000);
    EXPECT_EQ(horn->frameCount(), 4800u);
    EXPECT_NEAR(horn->Sample(100, 0), 0.5f, 1e-4);
    EXPECT_NEAR(horn->Sample(100, 1), -0.5f, 1e-4);

    auto odd = library.Find("odd_rate");  // converted to a rate the game mixes at, same length in time
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->sampleRate(), 48000);
    EXPECT_NEAR(odd->length(), 0.1f, 0.002f);
    EXPECT_NEAR(odd->Sample(odd->frameCount() / 2, 0), 0.25f, 0.01f);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.wav"), std::string::npos);
}

TEST_F(AudioLibraryTest, SynthesizedClipsAreAudibleAndUnclipped) {
    AudioLibrary library;
    library.AddSynthesizedClips();
    for (const auto& name : library.Names()) {
        SCOPED_TRACE(name);
        auto clip = library.Find(name);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_GT(clip->Peak(), 0.2f);
        EXPECT_LT(clip->Peak(), 0.95f);
    }
    // The music loops join without a click: across the loop point each channel moves no more than
    // music moves from one sample to the next, and the pieces are long enough not to wear thin.
    for (const char* loop : {"music_home", "music_ride"}) {
        SCOPED_TRACE(loop);
        auto clip = library.Find(loop);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 25.0f);
        EXPECT_EQ(clip->channels(), 2);
        const size_t last = clip->frameCount() - 1;
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT(std::fabs(clip->Sample(0, channel) - clip->Sample(last, channel)), 0.02f);
    }
}

}  // namespace
}  // namespace qv
