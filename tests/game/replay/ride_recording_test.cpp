// The recording file: what is written reads back the same, poses in between samples are blended, and a file
// that is cut short, damaged, from a newer game or of another map is refused with the reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay/ride_recording.h"

namespace qv {
namespace {

// Builds a small recording of three samples and puts it through encoding, decoding, saving and
// loading. One test checks that values survive the round trip and that poses are blended between
// samples; the other writes altered bytes over a saved file and checks that loading refuses each
// with its own reason. The expected numbers below follow from the sample values set here, so
// changing one means changing the other.
RideRecording ThreeSamples() {
    RideRecording r;
    r.map = 12;
    r.skin = 3;
    r.finishTime = 41.25f;
    r.pieces = {{0, 4}, {2, 1}};
    for (int i = 0; i < 3; ++i) {
        RideSample s;
        const float x = 100.0f + 2.0f * i;
        // Over the three samples x runs 100, 102, 104 and the first angle 0, 10, 20. The second
        // angle runs 170, 190, 210, so it crosses 180° between the first two samples.
        s.parts = {{{x, 5.0f}, 10.0f * i}, {{x - 0.7f, 4.6f}, 170.0f + 20.0f * i}, {{x + 0.72f, 4.6f}, 3.0f}};
        s.pieces = {{{40.0f, 1.0f + i}, 5.0f}, {}};
        // The second piece is hidden until the last sample, which is also the only one to give it
        // a position.
        s.shown = {true, i == 2};
        if (i == 2) s.pieces[1] = {{300.0f, -8.5f}, 90.0f};
        r.samples.push_back(s);
    }
    return r;
}

TEST(RideRecordingTest, WhatIsWrittenReadsBackAndPosesBlendBetweenSamples) {
    const RideRecording original = ThreeSamples();
    RideRecording read;
    std::string error;
    ASSERT_TRUE(RideRecording::Decode(original.Encode(), read, error, 12)) << error;
    EXPECT_EQ(read.map, 12);
    EXPECT_EQ(read.skin, 3);
    EXPECT_FLOAT_EQ(read.finishTime, 41.25f);
    ASSERT_EQ(read.pieces.size(), 2u);
    EXPECT_EQ(read.pieces[1].segment, 2);
    ASSERT_EQ(read.samples.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (size_t p = 0; p < 3; ++p) {
            EXPECT_NEAR(read.samples[i].parts[p].position.x, original.samples[i].parts[p].position.x, 0.001f);
            EXPECT_NEAR(read.samples[i].parts[p].position.y, original.samples[i].parts[p].position.y, 0.001f);
            // Angles are compared as turns, so 190° may read back as -170°: the difference of -360
            // leaves a remainder of 0.
            EXPECT_NEAR(
                std::remainder(read.samples[i].parts[p].angle - original.samples[i].parts[p].angle, 360.0f),
                0.0f, 0.01f);
        }
    EXPECT_FALSE(read.samples[1].shown[1]);
    EXPECT_NEAR(read.samples[2].pieces[1].position.y, -8.5f, 1e-5f);

    // Half-way between the first two samples; the angle goes the short way round through 180°.
    const RideSample mid = read.At(0.5f / RideRecording::SAMPLE_RATE);
    // Half-way between x = 100 and x = 102; the angle below is likewise half-way between 0° and
    // 10°.
    EXPECT_NEAR(mid.parts[0].position.x, 101.0f, 0.001f);
    EXPECT_NEAR(mid.parts[0].angle, 5.0f, 0.01f);
    // 180° and -180° are the same pose, so the sign is dropped. Averaging 170 and -170 as plain
    // numbers would give 0 and fail here.
    EXPECT_NEAR(std::fabs(mid.parts[1].angle), 180.0f, 0.01f);
    EXPECT_NEAR(read.At(99.0f).parts[0].position.x, 104.0f, 0.001f) << "the last pose past the end";
    // Three samples span two intervals, so the length is 2 and not 3 sample steps.
    EXPECT_FLOAT_EQ(read.duration(), 2.0f / RideRecording::SAMPLE_RATE);
}

TEST(RideRecordingTest, AFileCutShortDamagedNewerOrOfAnotherMapIsRefusedNamingIt) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quorvane-recording-" + std::to_string(::getpid()));
    // Nothing here creates these folders, so Save has to make the missing ones itself.
    const std::string path = (dir / "ghosts" / "map12.qvride").string();
    std::string error;
    ASSERT_TRUE(ThreeSamples().Save(path, error)) << error;
    RideRecording read;
    // Loading the sound file first fills the recording, so the first refused load must also empty
    // it to pass the check on samples below.
    ASSERT_TRUE(RideRecording::Load(path, read, error, 12)) << error;

    const std::string good = ThreeSamples().Encode();
    std::string newer = good;
    newer[6] = 9;  // the format version
    std::string damaged = good;
    // XOR with a mask that is not zero changes the byte whatever it held, so this case stays
    // damaged if the sample values change.
    damaged[40] ^= 0x5A;
    struct Case {
        const char* what;
        std::string bytes;
        int map;
        const char* says;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), 12, "cut short"},
        {"only the magic", good.substr(0, 7), 12, "cut short"},
        {"damaged", damaged, 12, "damaged"},
        {"from a newer game", newer, 12, "newer version"},
        {"of another map", good, 7, "map 12, not of map 7"},
        {"not a recording", "{\"version\": 1}", 12, "not a ride recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner scope closes the stream, so the bytes are written out before Load opens
            // the file; truncating drops what the case before left.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        EXPECT_FALSE(RideRecording::Load(path, read, error, c.map));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // The reason matters as much as the refusal: a newer file also differs from the good one
        // in a single byte, yet must not be reported as damaged.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(read.samples.empty());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
