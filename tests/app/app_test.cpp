// The real program, run the way a player or CI runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace {

// Starts the built program through the shell and judges it by its exit status, its printed text
// and the files it leaves. RunApp puts the command line together, reads the pipe to its end and
// then closes it, which yields the status. The fixture gives a test its own folder for the
// profile, screenshots and sound, and removes it afterwards. Arguments go through the shell, so a
// caller has to quote its paths.
struct AppRun {
    int status;
    std::string output;
};

AppRun RunApp(const std::string& args) {
    // 2>&1 folds stderr into the pipe, so output holds both streams and a failed check can print
    // the program's own messages.
    std::string command = std::string("SDL_AUDIODRIVER=dummy \"") + QV_APP_PATH + "\" " + args + " 2>&1";
    // -1 lies outside the 0 to 255 of an exit code, so a pipe that did not open cannot pass for a
    // run.
    AppRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the process and returns a wait status, not an exit code: on Linux an exit
    // with 2 arrives as 512, hence the macros.
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class ProgramTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quorvane-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ProgramTest, HeadlessRunLoadsHomeAndWritesAScreenshot) {
    auto png = dir / "frame.png";
    AppRun run = RunApp("--headless --frames 20 --size 640x360 --profile \"" + dir.string() +
                        "\" --screenshot \"" + png.string() + "\"");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(png)) << run.output;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // A run can exit with 0 and still have logged an error, so the text is searched too.
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, HeadlessRunWritesItsSoundAsAWavFile) {
    auto wav = dir / "sound.wav";
    AppRun run = RunApp("--headless --seconds 1 --size 320x180 --profile \"" + dir.string() +
                        "\" --record-audio \"" + wav.string() + "\"");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    auto clip = qv::AudioClip::LoadWav(wav.string(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 1.0f, 0.03f);
    EXPECT_GT(clip->Peak(), 0.05f) << "the game makes a sound from its first screen";
    // The parent folders are not created, so the recording cannot be written, and that has to show
    // in the status.
    EXPECT_NE(RunApp("--headless --frames 1 --size 64x36 --record-audio \"" +
                     (dir / "no/such/dir/x.wav").string() + "\"")
                  .status,
              0);
}

TEST_F(ProgramTest, VersionHelpAndBadOptions) {
    EXPECT_EQ(RunApp("--version").status, 0);
    AppRun help = RunApp("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--record-audio FILE"), std::string::npos);
    EXPECT_NE(help.output.find("--cheats"), std::string::npos);
    AppRun bad = RunApp("--no-such-option");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("--no-such-option"), std::string::npos);
}

}  // namespace
