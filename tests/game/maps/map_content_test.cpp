// What the 80 maps are made of, read from their files: every level object of the game is met somewhere, and
// the maps bring the objects in a few at a time rather than all at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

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

}  // namespace
}  // namespace qv
