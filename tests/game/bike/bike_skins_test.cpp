// Every skin in the catalogue has its own bike: the same rig as skin 0 in its own colours, the ones its shop
// preview wears; and a skin without a usable bike still gets a ride on skin 0's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "game/bike/player_manager.h"
#include "game/core/pref_keys.h"
#include "game/ride_fixture.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

const std::string DATA = QV_TEST_DATA_DIR;

Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return in ? Json::parse(in, nullptr, false) : Json();
}

std::vector<int> CatalogueSkins() {
    Json skins = ReadJson(DATA + "/skins/skins.json");
    std::vector<int> ids{0};
    for (const char* list : {"premiumSkin", "rescueSkin", "coinSkin"})
        for (const Json& s : skins[list]) ids.push_back(s["skinID"].get<int>());
    return ids;
}

// The first shape called `name` in any renderer of the object called `object`, anywhere in the document.
const Json* FindShape(const Json& node, const std::string& object, const std::string& name) {
    if (node.is_object()) {
        bool here = node.value("name", "") == object || node.value("slot", "") == object;
        for (const char* key : {"components", "children", "attachments"}) {
            if (!node.contains(key)) continue;
            for (const Json& child : node[key]) {
                if (here && child.contains("shapes"))
                    for (const Json& s : child["shapes"])
                        if (s.value("name", "") == name) return &s;
                if (const Json* found = FindShape(child, object, name)) return found;
            }
        }
        if (here && node.contains("shapes"))
            for (const Json& s : node["shapes"])
                if (s.value("name", "") == name) return &s;
    }
    return nullptr;
}

std::string FillColor(const Json* shape) {
    return shape && shape->contains("fill") ? (*shape)["fill"].value("color", "") : "";
}

class BikeSkinsTest : public ::testing::Test {
  protected:
    BikeSkinsTest() {
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) problems.emplace_back(line);
        });
    }
    ~BikeSkinsTest() override {
        Log::RemoveSink(sink);
        Log::SetStderr(true);
    }
    int sink = 0;
    std::vector<std::string> problems;
};

// Looks never touch the physics: every skin's ride is skin 0's ride, bit for bit, through a start, a
// wheelie, a jump off the ramp with a lean back and a landing.
TEST_F(BikeSkinsTest, EveryCatalogueSkinRidesExactlyLikeSkinZero) {
    auto script = InputScript::Parse("0 gas press\n3.2 lean_back press\n3.9 lean_back release\n");
    ASSERT_TRUE(script);
    uint64_t reference = 0;
    for (int id : CatalogueSkins()) {
        BikeScenarioOptions options;
        options.bike = "Moto/moto " + std::to_string(id);
        options.audio = true;
        BikeScenario scenario(options);
        ASSERT_NE(scenario.rider(), nullptr) << options.bike;
        EXPECT_EQ(scenario.rider()->object().name(), "moto " + std::to_string(id));
        ScriptedRide ride(scenario.engine(), *scenario.rider(), *script);
        const RideStats& s = ride.Run(6.0, false);
        EXPECT_EQ(s.crashes, 0) << options.bike;
        EXPECT_GT(s.distance, 50.0f) << options.bike;
        if (id == 0) reference = s.hash;
        EXPECT_EQ(s.hash, reference) << options.bike << " rides differently from moto 0";
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The ridden bike wears its preview's colours: the fairing is the preview's tank, the helmet the preview's.
TEST_F(BikeSkinsTest, EachBikeWearsItsPreviewsColours) {
    std::vector<std::string> fairings;
    for (int id : CatalogueSkins()) {
        const std::string n = std::to_string(id);
        Json bike = ReadJson(DATA + "/Moto/moto " + n + ".json");
        Json preview = ReadJson(DATA + "/CharacterAnimation/Anim " + n + "/bike_00_SkeletonData.json");
        std::string fairing = FillColor(FindShape(bike, "Moto", "fairing"));
        EXPECT_FALSE(fairing.empty()) << "moto " << n << " has no fairing";
        EXPECT_EQ(fairing, FillColor(FindShape(preview, "bodywork", "tank"))) << "skin " << n;
        EXPECT_EQ(FillColor(FindShape(bike, "Head", "helmet")),
                  FillColor(FindShape(preview, "head", "helmet")))
            << "skin " << n;
        EXPECT_EQ(FillColor(FindShape(bike, "Head", "visor")), FillColor(FindShape(preview, "head", "visor")))
            << "skin " << n;
        fairings.push_back(fairing);
    }
    std::sort(fairings.begin(), fairings.end());
    EXPECT_EQ(std::unique(fairings.begin(), fairings.end()), fairings.end()) << "two skins share a fairing";
}

// The templates are generated from moto 0; a hand edit of one, or a rig change not carried to the others,
// shows up here.
TEST_F(BikeSkinsTest, TheTemplatesAreWhatTheGeneratorWrites) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    std::string command = "python3 '" + DATA + "/../devtools/bike_skins/make_bike_skins.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Each skin is drawn in its own colours: a close-up of the bike differs from skin 0's. The pictures are kept
// for whoever wants to look at them.
TEST_F(BikeSkinsTest, EachSkinIsDrawnInItsOwnColours) {
    std::vector<std::vector<Color>> pictures;
    for (int id : CatalogueSkins()) {
        BikeScenarioOptions options;
        options.bike = "Moto/moto " + std::to_string(id);
        BikeScenario scenario(options);
        std::string error;
        auto opened = Display::Open({true, 240, 160}, error);
        ASSERT_TRUE(opened) << error;
        Display* display = opened.get();
        Display::Install(scenario.engine(), std::move(opened));
        Object* eye = scenario.home().CreateObject("Camera");
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 1.2f;
        eye->SetPosition({0.0f, 1.0f, -10.0f});
        scenario.engine().RunFrames(2);
        std::vector<Color> picture;
        for (int y = 0; y < display->height(); y += 2)
            for (int x = 0; x < display->width(); x += 2) picture.push_back(display->ReadPixel(x, y));
        pictures.push_back(std::move(picture));
        EXPECT_TRUE(
            display->SaveScreenshot(::testing::TempDir() + "moto_" + std::to_string(id) + ".png", error))
            << error;
    }
    for (size_t i = 1; i < pictures.size(); ++i) {
        int differs = 0;
        for (size_t p = 0; p < pictures[i].size(); ++p) {
            const Color &a = pictures[0][p], &b = pictures[i][p];
            differs += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.15f;
        }
        EXPECT_GT(differs, 200) << "skin " << CatalogueSkins()[i] << " looks like skin 0";
    }
}

// A skin whose bike is missing or broken rides skin 0's bike, with a line in the log; a game without even
// skin 0's bike starts no ride and does not crash.
class BikeFallbackTest : public RideFixture {};

TEST_F(BikeFallbackTest, ASkinWithoutAUsableBikeRidesSkinZerosBike) {
    Write("Moto/moto 9", R"({"version": 1, "name": "moto 9", "components": [{"type": "NoSuchThing"}]})");
    StartGame();
    for (int skin : {5, 9, 40}) {
        prefs->SetInt(PrefKeys::CURENTSKIN, skin);
        lines.clear();
        gameplay->DestroyMap();
        gameplay->LoadMapAt(1);
        engine->RunFrames(1);
        ASSERT_EQ(world->children().size(), 2u) << "the map and one rider, skin " << skin;
        const bool own = skin == 5;
        EXPECT_EQ(world->FindChild(own ? "moto 5" : "moto 0") != nullptr, true) << skin;
        EXPECT_EQ(Logged("skin " + std::to_string(skin) + " has no usable bike"), !own) << skin;
    }
}

TEST_F(BikeFallbackTest, WithoutSkinZerosBikeNoRideStarts) {
    std::filesystem::remove(root / "data" / "Moto" / "moto 0.json");
    StartGame();
    prefs->SetInt(PrefKeys::CURENTSKIN, 9);
    gameplay->DestroyMap();
    lines.clear();
    gameplay->LoadMapAt(1);
    engine->RunFrames(1);
    EXPECT_TRUE(Logged("no rider for skin 9"));
    EXPECT_EQ(world->children().size(), 1u) << "the map only";
}

}  // namespace
}  // namespace qv
