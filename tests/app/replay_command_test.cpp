// `quorvane replay`: a ride finished by the program is kept in its profile and played again by the program
// from that file; a file cut short or damaged is refused with a message that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ride_command_fixture.h"

namespace {

namespace fs = std::filesystem;

// Follows one ride file through its life: the autopilot's ride writes it into the profile, the
// replay command plays it, and damaged copies of it are offered to the same command. Each step
// needs the file from the step before, so the early checks are ASSERTs. The helpers quote paths
// for the shell and move whole files as raw bytes.
class ReplayCommandTest : public qv::RideCommandFixture {
  protected:
    static std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces are the end-of-stream iterator, so this reads to the end of the file;
        // one that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

TEST_F(ReplayCommandTest, AFinishedRideIsPlayedAgainFromItsFileAndADamagedOneIsRefusedByName) {
    const fs::path profile = dir / "profile";
    const qv::RideRun ride = Ride("--map 1 --autopilot --profile " + Quoted(profile));
    ASSERT_EQ(ride.status, 0) << ride.err;
    const fs::path best = profile / "ghosts" / "map1.qvride";
    ASSERT_TRUE(fs::exists(best)) << "the finished ride is the map's best run";

    const fs::path shot = dir / "replay.png";
    const qv::RideRun played = Run("replay " + Quoted(best) + " --screenshot " + Quoted(shot) + " --at 3");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("replayed map 1"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("finished in"), std::string::npos) << played.out;
    // file_size throws for a missing file, so a missing screenshot counts as 0 bytes and fails the
    // comparison instead.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u) << "the frame 3 s in is written";

    const std::string bytes = Bytes(best);
    std::string flipped = bytes;
    // XOR with a non-zero value is sure to change the byte while the length stays the same, so the
    // size alone cannot give this damage away.
    flipped[bytes.size() / 2] ^= 0x5a;
    // The cut copy keeps the first third: of 900 bytes, the first 300.
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {{"cut.qvride", bytes.substr(0, bytes.size() / 3)}, {"flipped.qvride", flipped}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        const fs::path file = dir / d.name;
        Write(file, d.bytes);
        const qv::RideRun refused = Run("replay " + Quoted(file));
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(file.string()), std::string::npos) << refused.err;
    }
}

}  // namespace
