/*
 * Checks how a mixer's groups, exposed parameters and snapshots are read from JSON. LoadFile takes
 * a path and reports through a DataError, while Parse takes JSON already read and reports through
 * a ReadContext. A description that loads is handed to AudioMixer::Configure, and the mixer is
 * then asked what it holds.
 */
#include "engine/audio/mixer_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qv {
namespace {

TEST(MixerDescriptionTest, ShippedMixerHasTheSettingsParametersAndASnapshotPerSituation) {
    MixerDescription d;
    DataError error;
    ASSERT_TRUE(MixerDescription::LoadFile(std::string(QV_TEST_DATA_DIR) + "/audio/mixer.json", d, error))
        << error.ToString();
    AudioMixer mixer;
    mixer.Configure(d);
    // Only receives the values; the test asks whether the parameters exist, not what they are set
    // to.
    float db;
    EXPECT_TRUE(mixer.GetFloat("MusicVolum", db));
    EXPECT_TRUE(mixer.GetFloat("SoundVolum", db));
    for (const char* name : {"Home", "Gameplay", "Pause", "Victory", "GameOver", "Loading"})
        EXPECT_NE(mixer.FindSnapshot(name), nullptr) << name;
    // No TransitionTo has been called, so Configure itself selects this snapshot.
    EXPECT_EQ(mixer.currentSnapshot(), "Home");
}

TEST(MixerDescriptionTest, BadDocumentsNameThePlaceAndTheProblem) {
    // The place is the path of the faulty value inside the document, with array positions counted
    // from 0; the problem is a part of the message.
    struct Case {
        const char* json;
        const char* place;
        const char* problem;
    };
    // The texts are well-formed JSON, so Parse has to find the fault in the content. The first
    // group is the root and takes no parent, a named parent must exist, and a repeated name is
    // reported at its second entry, /groups/1.
    const Case cases[] = {
        {R"({"groups": [{"name": "Master"}]})", "", "missing \"version\""},
        {R"({"version": 2, "groups": [{"name": "Master"}]})", "/version", "newer"},
        {R"({"version": 1, "groups": []})", "/groups", "root group"},
        {R"({"version": 1, "groups": [{"name": "Master", "parent": "X"}]})", "/groups/0/parent", "root"},
        {R"({"version": 1, "groups": [{"name": "Master"}, {"name": "Music", "parent": "Sound"}]})",
         "/groups/1/parent", "unknown parent group 'Sound'"},
        {R"({"version": 1, "groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})",
         "/groups/1", "a second group"},
        {R"({"version": 1, "groups": [{"name": "Master", "level": -100}]})", "/groups/0/level", "outside"},
        {R"({"version": 1, "groups": [{"name": "Master", "volume": 0}]})", "/groups/0/volume", "unknown key"},
        {R"({"version": 1, "groups": [{"name": "Master"}], "parameters": [{"name": "MusicVolum", "group": "Music"}]})",
         "/parameters/0/group", "unknown group 'Music'"},
        {R"({"version": 1, "groups": [{"name": "Master"}], "snapshots": [{"name": "Pause", "levels": {"Master": "loud"}}]})",
         "/snapshots/0/levels/Master", "expected a level in dB"},
        {R"({"version": 1, "groups": [{"name": "Master"}], "snapshots": [], "startSnapshot": "Home"})",
         "/startSnapshot", "unknown snapshot 'Home'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each document, so one error cannot pass for the next.
        MixerDescription d;
        ReadContext ctx("mixer.json");
        EXPECT_FALSE(MixerDescription::Parse(Json::parse(c.json), d, ctx));
        ASSERT_TRUE(ctx.error().has_value());
        EXPECT_EQ(ctx.error()->place, c.place);
        EXPECT_NE(ctx.error()->problem.find(c.problem), std::string::npos) << ctx.error()->problem;
    }
}

TEST(MixerDescriptionTest, UnreadableFilesSayWhy) {
    auto dir = std::filesystem::temp_directory_path() / "qv_mixer_description_test";
    std::filesystem::create_directories(dir);
    auto broken = (dir / "broken.json").string();
    // The temporary stream closes at the end of this statement, so the cut-off text is written
    // before LoadFile opens the file.
    std::ofstream(broken) << "{\"version\": 1,";
    MixerDescription d;
    DataError error;
    EXPECT_FALSE(MixerDescription::LoadFile(broken, d, error));
    EXPECT_EQ(error.file, broken);
    EXPECT_NE(error.problem.find("invalid JSON at line"), std::string::npos);
    // Reuses the same error object, so this failure has to replace the earlier text.
    EXPECT_FALSE(MixerDescription::LoadFile((dir / "absent.json").string(), d, error));
    EXPECT_NE(error.problem.find("cannot open"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
