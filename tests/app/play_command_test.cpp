// `quorvane play --autopilot` as CI and a tester run it: the real program, headless, saying how the
// play-through went; bad options are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ride_command_fixture.h"

namespace qv {
namespace {

using PlayCommandTest = RideCommandFixture;

// Both runs share one profile folder, so the second passes only if the first saved its progress.
// The numbers chain: finishing maps 1 and 2 makes 3 the highest map, and two more make it 5.
TEST_F(PlayCommandTest, PlaysTwoMapsFromANewProfileAndThenTwoMoreFromTheSameProfile) {
    const std::string profile = (dir / "profile").string();
    RideRun first = Run("play --autopilot --maps 2 --json --profile \"" + profile + "\"");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto j = nlohmann::json::parse(first.out);
    EXPECT_TRUE(j["goal_reached"].get<bool>());
    EXPECT_EQ(j["maps_finished"], 2);
    EXPECT_EQ(j["highest_map"], 3);
    EXPECT_EQ(j["dead_ends"], 0);
    EXPECT_GT(j["coins"].get<int>(), 0);
    EXPECT_GE(j["screens"]["Victory"].get<int>(), 2);
    // The values of these may change from run to run, so only their presence is checked.
    for (const char* key : {"skins_owned", "revives", "crashes", "sim_seconds", "wall_seconds"})
        EXPECT_TRUE(j.contains(key)) << key;

    // A returning player starts on home, not in a ride, and goes on from the map reached.
    RideRun second = Run("play --autopilot --maps 2 --json --profile \"" + profile + "\"");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto k = nlohmann::json::parse(second.out);
    EXPECT_EQ(k["highest_map"], 5);
    EXPECT_GE(k["screens"]["Home"].get<int>(), 1);
    EXPECT_GT(k["coins"].get<int>(), j["coins"].get<int>());
}

TEST_F(PlayCommandTest, BadOptionsAreRefusedWithStatusTwoAndAMessage) {
    struct Case {
        const char* args;
        const char* says;
    };
    // 0 and 81 lie just outside the 80 maps, and --profile ends its line so that it has no value.
    const Case cases[] = {
        {"play", "needs --autopilot"},
        {"play --autopilot --maps 0", "--maps needs"},
        {"play --autopilot --maps 81", "--maps needs"},
        {"play --autopilot --maps x", "--maps needs"},
        {"play --autopilot --max-minutes -1", "--max-minutes needs"},
        {"play --autopilot --profile", "--profile needs"},
        {"play --autopilot --frobnicate", "unknown option"},
    };
    for (const Case& c : cases) {
        RideRun run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    }
}

TEST_F(PlayCommandTest, ARunThatRunsOutOfTimeFailsAndSaysWhereItWas) {
    // 0.2 minutes is 12 seconds, too short for three maps. Status 1 means a valid run that missed
    // its goal, where 2 means options that were refused.
    RideRun run = Run("play --autopilot --maps 3 --max-minutes 0.2");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("goal not reached"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("out of time"), std::string::npos) << run.out;
}

// A victory screen without its NEXT button: a player who only ever goes straight on is stuck there.
TEST_F(PlayCommandTest, ADeadEndFailsTheRunNamesTheScreenAndSavesAScreenshot) {
    namespace fs = std::filesystem;
    const fs::path data = dir / "data";
    // The screen is edited in a copy, because other tests read the shared data directory.
    fs::copy(QV_TEST_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path winner = data / "UI" / "Winner.json";
    nlohmann::json screen = nlohmann::json::parse(std::ifstream(winner));
    // A depth-first search of the object tree. It is a std::function because the lambda has to
    // call itself by name.
    std::function<bool(nlohmann::json&)> hideNext = [&](nlohmann::json& o) {
        // The comma expression switches the object off and then yields true, which ends the search
        // at each level above.
        if (o.value("name", "") == "Next") return o["active"] = false, true;
        // On an object without children, [] gives a null value, and a loop over null runs zero
        // times, so a leaf falls through to false.
        for (auto& child : o["children"])
            if (hideNext(child)) return true;
        return false;
    };
    // If the button is renamed or moved to another file, the test stops here instead of playing an
    // unchanged screen.
    ASSERT_TRUE(hideNext(screen));
    // The temporary stream is flushed and closed at the end of this statement, before the program
    // reads the file.
    std::ofstream(winner) << screen.dump();

    const fs::path shot = dir / "dead-end.png";
    // Two maps are asked for so that the goal lies beyond the first victory screen, where the way
    // on is missing.
    RideRun run = Run("play --autopilot --straight --maps 2 --json --data \"" + data.string() +
                      "\" --dead-end-shot \"" + shot.string() + "\"");
    EXPECT_EQ(run.status, 1) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_FALSE(j["goal_reached"].get<bool>());
    EXPECT_EQ(j["dead_ends"], 1);
    const std::string failure = j["failure"];
    EXPECT_NE(failure.find("dead end"), std::string::npos) << failure;
    EXPECT_NE(failure.find("screen Victory"), std::string::npos) << failure;
    // The order matters: file_size throws for a missing file, so exists is asked first.
    EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 1000) << failure;
}

}  // namespace
}  // namespace qv
