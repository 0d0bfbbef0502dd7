// Art hidden under opaque art in front is left out of a frame: background layers blit only the rows the
// layers and the ground before them leave showing, and the screen is cleared only where nothing covers it.
// The real screens and maps, drawn with and without leaving it out, must show exactly the same pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "scenarios/home_game.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

constexpr int W = 640, H = 360;

std::vector<Color> Draw(Engine& engine, bool skipHidden) {
    RenderSystem& render = *engine.GetSystem<RenderSystem>();
    Display& display = *engine.GetSystem<Display>();
    render.skipHidden = skipHidden;
    render.drawing = true;
    render.Render(engine);
    display.EndFrame(engine);
    std::vector<Color> pixels;
    pixels.reserve(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) pixels.push_back(display.ReadPixel(x, y));
    return pixels;
}

// The same frame drawn both ways; the first draw paints the cached layers, the second learns what of them
// is solid, and the third is drawn whole.
void ExpectSamePictureWithAndWithoutHiddenArt(Engine& engine, const std::string& what) {
    Draw(engine, true);
    const std::vector<Color> skipping = Draw(engine, true);
    const std::vector<Color> whole = Draw(engine, false);
    int differing = 0, first = -1;
    for (size_t i = 0; i < whole.size(); ++i) {
        const Color a = whole[i], b = skipping[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << what << ": first at " << first % W << "," << first / W;
}

class HiddenArtTest : public ::testing::Test {
  protected:
    HiddenArtTest() { Log::SetStderr(false); }
    ~HiddenArtTest() override { Log::SetStderr(true); }
};

TEST_F(HiddenArtTest, HomeScreenLooksTheSame) {
    HomeGameOptions options;
    options.highestMap = 12;
    options.width = W;
    options.height = H;
    HomeGame game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    game.Frames(20);
    ExpectSamePictureWithAndWithoutHiddenArt(game.engine(), "home");
}

// Maps over backgrounds of every kind: hills and trees, falling leaves, ash and embers.
TEST_F(HiddenArtTest, MapsMidRideLookTheSame) {
    for (int map : {1, 29, 45, 76}) {
        MapRideOptions options;
        options.map = map;
        options.width = W;
        options.height = H;
        MapRide ride(options);
        std::string error;
        ASSERT_TRUE(ride.Start(error)) << error;
        ScriptedRide scripted(ride.engine(), *ride.rider(), {});
        const MapRide::Pilot pilot = MapRide::AutopilotPilot();
        while (scripted.rideSeconds() < 4.0 && scripted.stats().crashes == 0) {
            pilot(scripted);
            scripted.Frame();
        }
        ExpectSamePictureWithAndWithoutHiddenArt(ride.engine(), "map " + std::to_string(map));
    }
}

}  // namespace
}  // namespace qv
