// Where the ride camera puts the bike on the window: on a phone held upright the driving buttons stand two
// by two at the bottom and take half the height, so the bike must be drawn above them, with road enough
// ahead of it to see what is coming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/ui_manager.h"
#include "game/screens/gameplay_panel.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

struct Window {
    const char* name;
    int width, height;
};

class RideFramingTest : public ::testing::TestWithParam<Window> {};

TEST_P(RideFramingTest, TheBikeIsDrawnAboveTheDrivingButtonsWithRoadAhead) {
    const Window window = GetParam();
    HomeGame game({.highestMap = 1, .width = window.width, .height = window.height});
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    ASSERT_TRUE(game.UntilRiding());

    Object& hud = game.screens().gameplayPanel->object();
    float topOfButtons = static_cast<float>(window.height);
    for (const char* name : {"Lean Back", "Lean Forward", "Brake", "Gas"}) {
        Object* button = hud.FindChild(name);
        ASSERT_TRUE(button) << name;
        topOfButtons = std::min(topOfButtons, button->GetComponent<Rect>()->ScreenBox().y);
    }

    // Standing at the start, then riding off at full gas: the camera lags behind a bike that speeds up.
    game.input().KeyDown(Key::Up);
    for (int moment = 0; moment < 4; ++moment) {
        if (moment > 0) game.Seconds(0.75);
        auto* rider = dynamic_cast<PlayerManager*>(game.gameplay().player.Get());
        ASSERT_TRUE(rider && rider->moto.Get());
        const Camera* camera = Camera::Main(game.engine());
        ASSERT_TRUE(camera);
        const Vec3 bike = rider->moto->position();
        const Vec2 drawn = camera->WorldToScreenPoint({bike.x, bike.y});
        EXPECT_LT(drawn.y, topOfButtons) << "moment " << moment << ": the bike is drawn at y " << drawn.y
                                         << ", behind the driving buttons from y " << topOfButtons;
        // At least the road ahead a 4:3 picture of the same height would show (6.7 m).
        const float ahead = camera->VisibleWorldRect().max.x - bike.x;
        EXPECT_GE(ahead, 6.0f) << "moment " << moment << ": only " << ahead << " m of road in sight ahead";
    }
    game.input().KeyUp(Key::Up);
}

INSTANTIATE_TEST_SUITE_P(Upright, RideFramingTest,
                         ::testing::Values(Window{"phone", 480, 800}, Window{"tall_phone", 720, 1280}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv
