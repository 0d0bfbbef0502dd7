/*
 * Writes events to real files in a temporary folder and reads them back as lines. One test sends
 * events through the analytics and attribution services, which share one EventFile, and parses the
 * JSON; the other appends raw lines to a small file to force rotation. Writing is queued, so the
 * file is read only after Flush or after the EventFile is destroyed.
 */
#include "engine/services/event_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/analytics_service.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class EventFileTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("qv_events_" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(EventFileTest, EventsAreJsonLinesWithNameParametersTimeAndSession) {
    // SetUp has removed the folder, so neither it nor its subfolder exists yet: EventFile has to
    // create both.
    const fs::path file = dir / "state" / "analytics.jsonl";
    auto events = std::make_shared<EventFile>(file.string());
    FileAnalyticsService analytics(events, "abc");
    FileAttributionService attribution(events, "abc");
    analytics.LogEvent("Ads_Reward", {{"CurentLevel", int64_t{7}}, {"RewardFor", std::string("Revive")}});
    attribution.SendEvent("af_rewarded_ad_eligible", {});
    events->Flush();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["name"], "Ads_Reward");
    EXPECT_EQ(first["session"], "abc");
    EXPECT_EQ(first["kind"], "analytics");
    EXPECT_EQ(first["parameters"]["CurentLevel"], 7);
    EXPECT_EQ(first["parameters"]["RewardFor"], "Revive");
    // The bound holds for milliseconds since the epoch; a time in seconds, near 1.7 billion, would
    // fail it.
    EXPECT_GT(first["time"].get<int64_t>(), 1'600'000'000'000);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["kind"], "attribution");
    EXPECT_NE(analytics.Destination().find(file.string()), std::string::npos);
}

TEST_F(EventFileTest, AFullFileIsRotatedKeepingTheNewestLines) {
    const fs::path file = dir / "events.jsonl";
    {
        EventFile events(file.string(), 100, 2);
        // A line takes 31 bytes with its newline, so three (93 bytes) fit under the limit of 100
        // and a fourth (124) does not. Twenty lines need at least seven files, more than the live
        // one and its two backups, so the oldest must be dropped.
        for (int i = 0; i < 20; ++i) events.Append(std::string(30, 'a' + i));
    }  // the queue is written out before the file closes
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LE(fs::file_size(file), 100u);
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_TRUE(fs::exists(file.string() + ".2"));
    EXPECT_FALSE(fs::exists(file.string() + ".3"));
    EXPECT_EQ(Lines(file).back(), std::string(30, 'a' + 19));
}

}  // namespace
}  // namespace qv
