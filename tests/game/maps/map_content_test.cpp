// What the 80 maps are made of, read from their files: every level object of the game is met somewhere, the
// maps bring the objects in a few at a time rather than all at once, and launch ramps for flips come early.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/reflection.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
const fs::path DATA = QV_TEST_DATA_DIR;

void CollectTemplates(const Json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (auto t = node.find("template"); t != node.end() && t->is_string())
            out.insert(t->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectTemplates(value, out);
    } else if (node.is_array()) {
        for (const Json& value : node) CollectTemplates(value, out);
    }
}

// The templates each map's segments instance, by map number.
std::map<int, std::set<std::string>> TemplatesByMap() {
    std::map<int, std::set<std::string>> out;
    for (int n = 1;; ++n) {
        const fs::path folder = DATA / "CheckPoint" / ("Map " + std::to_string(n));
        if (!fs::exists(folder)) break;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path());
            Json doc = Json::parse(in, nullptr, false);
            EXPECT_FALSE(doc.is_discarded()) << entry.path();
            CollectTemplates(doc, out[n]);
        }
    }
    return out;
}

TEST(MapContentTest, EveryLevelObjectIsOnSomeMapAndTheyComeAFewAtATime) {
    std::set<std::string> objects;
    for (const auto& entry : fs::recursive_directory_iterator(DATA / "Objects")) {
        if (entry.path().extension() != ".json") continue;
        fs::path relative = fs::relative(entry.path(), DATA);
        relative.replace_extension();
        objects.insert(relative.generic_string());
    }
    ASSERT_GE(objects.size(), 30u);

    const auto byMap = TemplatesByMap();
    ASSERT_EQ(byMap.size(), 80u);
    std::set<std::string> met;
    for (const auto& [map, templates] : byMap) {
        int fresh = 0;
        for (const std::string& t : templates)
            if (objects.count(t) && met.insert(t).second) ++fresh;
        // A feature may pair a trigger with what it sets off, so a new idea can bring up to three templates.
        EXPECT_LE(fresh, 3) << "map " << map << " brings in too many new objects at once";
        if (map <= 5) {
            EXPECT_EQ(fresh, 0) << "the first maps are terrain only";
        }
    }
    for (const std::string& object : objects) EXPECT_TRUE(met.count(object)) << object << " is on no map";
}

// The launch ramps of a map: pits in the ground whose far side starts well below the lip, the jumps long
// enough in the air for a flip to count. Read from the ground chains of each segment, in order.
int LaunchRamps(int map) {
    int ramps = 0;
    for (int k = 0;; ++k) {
        const fs::path file = DATA / "CheckPoint" / ("Map " + std::to_string(map)) /
                              ("Checkpoint" + std::to_string(k) + ".json");
        std::ifstream in(file);
        if (!in) break;
        const Json doc = Json::parse(in, nullptr, false);
        std::vector<Json> chains;
        for (const Json& child : doc.value("children", Json::array())) {
            if (child.value("name", "").rfind("Ground", 0) != 0) continue;
            for (const Json& c : child.value("components", Json::array()))
                if (c.value("type", "") == "ChainCollider") chains.push_back(c["points"]);
        }
        for (size_t i = 0; i + 1 < chains.size(); ++i) {
            const Json& near = chains[i];
            const Json& far = chains[i + 1];
            if (near.size() < 2 || far.size() < 2) continue;
            const Json& lip = near[near.size() - 2];
            const Json& landing = far[1];
            const float width = landing[0].get<float>() - lip[0].get<float>();
            const float drop = lip[1].get<float>() - landing[1].get<float>();
            if (width > 8.0f && drop > 3.0f) ++ramps;
        }
    }
    return ramps;
}

// The flip is the game's own move, so the launch ramps come early: the first on map 8, and never three maps
// in a row without one after it.
TEST(MapContentTest, LaunchRampsForFlipsComeFromMap8OnAndOnEveryThirdMapAtLeast) {
    std::vector<int> ramps(81, 0);
    for (int map = 1; map <= 80; ++map) ramps[map] = LaunchRamps(map);
    for (int map = 1; map < 8; ++map) EXPECT_EQ(ramps[map], 0) << "map " << map;
    EXPECT_GE(ramps[8], 1) << "map 8 brings the launch ramp in";
    for (int map = 8; map + 2 <= 80; ++map)
        EXPECT_GE(ramps[map] + ramps[map + 1] + ramps[map + 2], 1)
            << "no launch ramp on maps " << map << "-" << map + 2;
}

}  // namespace
}  // namespace qv
