// The options the program and its commands share (--size, --data, --profile), given bad values the way a
// tester mistypes them: every command that takes the option refuses it with status 2 and a message that
// names the option and says what it wants, before the game starts.
#include <gtest/gtest.h>

#include <string>

#include "app/ride_command_fixture.h"

namespace qv {
namespace {

using SharedOptionsTest = RideCommandFixture;

TEST_F(SharedOptionsTest, ABadValueOfASharedOptionIsRefusedByEveryCommandThatTakesIt) {
    // Each command otherwise as short a run as it has, so that an option let through shows as a run.
    struct Command {
        const char* name;
        std::string args;
        bool size, data, profile;
    };
    const Command commands[] = {
        {"the game", "--headless --frames 1", true, false, true},
        {"ride", "ride --map 1 --autopilot --max-seconds 0.1", false, true, true},
        {"play", "play --autopilot --maps 1 --max-minutes 0.001", true, true, true},
        {"replay", "replay \"" + (dir / "none.qvride").string() + "\"", true, true, false},
    };
    struct Bad {
        const char* option;
        std::string value;  // as the shell passes it; nothing at all when the option ends the line
        const char* says;
    };
    const Bad bads[] = {
        {"--size", "640x360junk",
         "--size wants WIDTHxHEIGHT (each 1 to 16384), such as 1920x1080, not '640x360junk'"},
        {"--size", "640x", "--size wants WIDTHxHEIGHT"},
        {"--size", "0x360", "--size wants WIDTHxHEIGHT"},
        {"--size", "-640x360", "--size wants WIDTHxHEIGHT"},
        {"--size", "640x+360", "--size wants WIDTHxHEIGHT"},
        {"--size", "99999999999x360", "--size wants WIDTHxHEIGHT"},
        {"--size", "''", "--size needs a size such as 1920x1080"},
        {"--size", "", "--size needs a size such as 1920x1080"},
        {"--data", "''", "--data needs the game's data directory"},
        {"--data", "\"" + (dir / "no-data").string() + "\"", "no-data' is no directory"},
        {"--profile", "''", "--profile needs a directory"},
        {"--profile", "", "--profile needs a directory"},
    };
    for (const Command& command : commands) {
        for (const Bad& bad : bads) {
            const std::string option = bad.option;
            if ((option == "--size" && !command.size) || (option == "--data" && !command.data) ||
                (option == "--profile" && !command.profile))
                continue;
            const std::string args = command.args + " " + option + " " + bad.value;
            SCOPED_TRACE(args);
            const RideRun run = Run(args);
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_NE(run.err.find(bad.says), std::string::npos) << command.name << ": " << run.err;
            EXPECT_EQ(run.out, "") << "refused before anything ran";
        }
    }
}

}  // namespace
}  // namespace qv
