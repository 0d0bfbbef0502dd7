// `quorvane ride`, run as tests, tools and benchmarks run it: the real program on the real maps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/reflection.h"
#include "ride_command_fixture.h"

namespace {

using qv::RideRun;

// Runs the ride command as a child process and checks the result it prints, the files it writes
// and the status it exits with. Most tests go through RideJson, which adds --json, expects status
// 0 and hands back the parsed result; tests of refusals and of the plain summary call Ride
// directly. Inputs writes a script of timed key presses into the test's folder, while Data points
// at one shipped with the game. Both return a path already quoted for the shell.
class RideCommandTest : public qv::RideCommandFixture {
  protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Parsing with
    // exceptions off turns bad output into a non-object, and the empty object returned in its
    // place lets the caller's value() lookups fall back to their defaults instead of throwing.
    qv::Json RideJson(const std::string& args) {
        RideRun run = Ride(args + " --json");
        EXPECT_EQ(run.status, 0) << run.err;
        qv::Json j = qv::Json::parse(run.out, nullptr, false);
        EXPECT_TRUE(j.is_object()) << run.out << run.err;
        return j.is_object() ? j : qv::Json::object();
    }
    // A second call with the same name overwrites the first file, so scripts needed side by side
    // must be given names of their own.
    std::string Inputs(const std::string& text, const std::string& name = "ride.inputs") {
        auto file = dir / name;
        std::ofstream(file) << text;
        return "\"" + file.string() + "\"";
    }
    static std::string Data(const std::string& path) {
        return "\"" + std::string(QV_TEST_DATA_DIR) + "/" + path + "\"";
    }
};

TEST_F(RideCommandTest, TheScriptedRideOfMapOneFinishesWithStarsAndCheckpoints) {
    qv::Json r = RideJson("--map 1 --inputs " + Data("rides/map1.inputs"));
    for (const char* key : {"map", "finished", "time", "stars", "flips", "crashes", "checkpoints", "distance",
                            "sim_seconds", "wall_seconds"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r.value("map", 0), 1);
    EXPECT_TRUE(r.value("finished", false));
    EXPECT_GE(r.value("stars", 0), 1);
    EXPECT_GE(r.value("checkpoints", 0), 1);
    // The fallback is -1 so that a missing key cannot pass for a ride without crashes.
    EXPECT_EQ(r.value("crashes", -1), 0);
    EXPECT_GT(r.value("distance", 0.0), 150.0);
    // The timer starts with the first input at 0 and stops at the finish: it is the ride's length.
    EXPECT_NEAR(r.value("time", 0.0), r.value("sim_seconds", 0.0), 0.05);

    // The same inputs give the same ride.
    qv::Json again = RideJson("--map 1 --inputs " + Data("rides/map1.inputs"));
    // Wall time is real time and differs from run to run; once it is gone the two results must
    // match as text, key for key.
    r.erase("wall_seconds");
    again.erase("wall_seconds");
    EXPECT_EQ(r.dump(), again.dump());
}

TEST_F(RideCommandTest, TheAutopilotFinishesMapOneAndItsRecordingRidesTheSame) {
    const auto recording = dir / "autopilot.inputs";
    qv::Json flown = RideJson("--map 1 --autopilot --record \"" + recording.string() + "\"");
    EXPECT_TRUE(flown.value("finished", false));
    EXPECT_EQ(flown.value("crashes", -1), 0);
    EXPECT_EQ(flown.value("stars", 0), 3) << "the star limits are set from the autopilot's pace";

    qv::Json replayed = RideJson("--map 1 --inputs \"" + recording.string() + "\"");
    // The comparison is exact, with no tolerance, since a recording must lead to the very same
    // ride. The fallbacks differ, 0 and -1, so a key missing on both sides still fails.
    EXPECT_EQ(replayed.value("time", 0.0), flown.value("time", -1.0));
    EXPECT_EQ(replayed.value("distance", 0.0), flown.value("distance", -1.0));
}

TEST_F(RideCommandTest, ACrashEndsTheRide) {
    // Leaning back under full gas pulls the bike over backwards onto the rider.
    qv::Json r = RideJson("--map 1 --inputs " + Inputs("0 gas press\n2 lean_back press\n"));
    // RideJson has already expected status 0: for a single map, a crash is a result to report and
    // not a failed command. The fallback is true so that a missing key fails.
    EXPECT_FALSE(r.value("finished", true));
    EXPECT_EQ(r.value("crashes", 0), 1);
    EXPECT_EQ(r.value("stars", -1), 0);
    EXPECT_LT(r.value("sim_seconds", 999.0), 10.0) << "the ride stops at the crash";
}

TEST_F(RideCommandTest, ARideOutOfTimeStopsAtMaxSecondsAndStillSucceeds) {
    // A script with only a comment is valid and means a ride without input, so just the time limit
    // can end it.
    qv::Json r = RideJson("--map 1 --inputs " + Inputs("# nobody touches anything\n") + " --max-seconds 2");
    EXPECT_FALSE(r.value("finished", true));
    EXPECT_EQ(r.value("crashes", -1), 0);
    EXPECT_EQ(r.value("time", -1.0), 0.0) << "the timer waits for the first driving input";
    EXPECT_NEAR(r.value("sim_seconds", 0.0), 2.0, 0.03);
}

TEST_F(RideCommandTest, TheRidesSoundIsWrittenAsAWavFileForOneMapOnly) {
    const auto wav = dir / "ride.wav";
    qv::Json r = RideJson("--map 1 --inputs " + Inputs("0.0 gas press\n") +
                          " --max-seconds 2 --record-audio \"" + wav.string() + "\"");
    std::string error;
    auto clip = qv::AudioClip::LoadWav(wav.string(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->length(), r.value("sim_seconds", 0.0)) << "the whole ride, from the start of the game";
    EXPECT_GT(clip->Peak(), 0.05f) << "music and engine";
    // The same option with several maps is refused as a bad command, though --all with --autopilot
    // is valid by itself.
    EXPECT_EQ(Ride("--all --autopilot --record-audio \"" + wav.string() + "\"").status, 2);
}

TEST_F(RideCommandTest, BadCommandsAndBadInputsAreRefusedWithStatusTwo) {
    // Building the table writes the input files, so they exist before the first run. Rows whose
    // message quotes the file and line pass their own file name. The number 4294967297 is 2^32 +
    // 1: cut to 32 bits it would become 1, a map that exists, and the ride would start instead of
    // being refused.
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--map 1 --inputs " + Inputs("0 gas press\n1.5 gas hold\n", "hold.inputs"),
         "hold.inputs:2: expected press or release"},
        {"--map 1 --inputs " + Inputs("# ok\n0 wheelie press\n", "wheelie.inputs"),
         "wheelie.inputs:2: unknown action 'wheelie'"},
        {"--map 1 --inputs \"" + (dir / "missing.inputs").string() + "\"", "missing.inputs: cannot be read"},
        {"--map 99 --autopilot", "there is no map 99"},
        {"--map 0 --autopilot", "there is no map 0"},
        // Command-line numbers are read whole and never wrap.
        {"--map 99999999999 --autopilot", "there is no map 99999999999"},
        {"--map 4294967297 --autopilot", "there is no map 4294967297"},
        {"--map 1e1 --autopilot", "--map needs a map number"},
        {"--map 2x --autopilot", "--map needs a map number"},
        {"--maps 1-1e9 --autopilot", "--maps needs a run of maps"},
        {"--map 1 --autopilot --max-seconds 1e300", "--max-seconds needs a number"},
        {"--autopilot", "--map N is missing"},
        {"--map 1", "either --inputs FILE or --autopilot"},
        {"--map 1 --autopilot --inputs " + Inputs("0 gas press\n"), "either --inputs FILE or --autopilot"},
        {"--map 1 --autopilot --max-seconds soon", "--max-seconds needs a number"},
        {"--map 1 --autopilot --fast", "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        RideRun run = Ride(c.args + " --json");
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
        // Even with --json nothing goes to stdout on a refusal, so a tool reading it gets no half
        // result.
        EXPECT_EQ(run.out, "") << c.args;
    }
}

TEST_F(RideCommandTest, WithoutJsonASummaryAndTheSavedStateIsLeftAlone) {
    RideRun run = Ride("--map 1 --inputs " + Data("rides/map1.inputs"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("map 1: finished"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("star"), std::string::npos) << run.out;
    // Neither the player's profile nor a leftover temporary one.
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg" / "quorvane" / "prefs.sqlite3"));
    // The fixture points TMPDIR at this folder, so a temporary profile that outlived the run would
    // be found here.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));

    // A profile that is asked for is the one played on: the best time lands in it.
    const auto profile = dir / "profile";
    // The same ride as above, now with a named profile, so the database file below can be put down
    // to that option.
    EXPECT_EQ(
        Ride("--map 1 --inputs " + Data("rides/map1.inputs") + " --profile \"" + profile.string() + "\"")
            .status,
        0);
    EXPECT_TRUE(std::filesystem::exists(profile / "prefs.sqlite3"));
}

}  // namespace
