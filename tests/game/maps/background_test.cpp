// Backgrounds: one copy per id across maps, parallax layers that recycle their tiles, clouds that wrap,
// and the full-screen picture that covers any screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/rect.h"
#include "game/maps/background_move.h"
#include "game/maps/cloud_move.h"
#include "game/maps/scale_back_ground_by_device.h"
#include "map_fixture.h"

namespace qv {
namespace {

// Adds nothing to MapFixture; it only gives its test a suite name of its own.
class BackgroundTest : public MapFixture {};

TEST_F(BackgroundTest, TheSameBackgroundAcrossTwoMapsIsCreatedOnce) {
    GameplayManager* gameplay = GameplayManager::Instance();
    BackGroundManager* backgrounds = BackGroundManager::Instance();
    gameplay->LoadMapAt(1);
    engine->RunFrames(2);
    ASSERT_EQ(backgrounds->currentBackGroundId(), 1);
    // Held as a Ref across the map changes, so that it tells a background that was kept from one
    // that was destroyed and built again.
    Ref<Object> first = backgrounds->currentBg()->ref();
    std::vector<BackgroundMove*> layers;
    first->GetComponentsInChildren(layers, true);
    ASSERT_GE(layers.size(), 4u);  // sky, far mountains, hills, trees
    for (BackgroundMove* layer : layers) EXPECT_EQ(layer->cameraPos.Get(), &backgrounds->object());

    gameplay->DestroyMap();
    gameplay->LoadMapAt(2);  // background 1 as well
    engine->RunFrames(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(backgrounds->currentBg(), first.Get());

    gameplay->DestroyMap();
    // A different id replaces the copy. The Ref turning false and the single child together show
    // that the old background is not left beside the new one.
    gameplay->LoadMapAt(3);  // background 2
    engine->RunFrames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(backgrounds->currentBackGroundId(), 2);
    EXPECT_EQ(backgrounds->object().children().size(), 1u);
}

// A layer of three 10 m tiles following the camera object directly.
class LayerTest : public MapFixture {
  protected:
    // The layer starts at x = 4 and its tiles 100 m apart at depths 1, 2 and 3. None of that fits
    // a centred row of 10 m tiles, so the tidy layout seen after the first frame must be the
    // layer's own work.
    LayerTest() {
        cam = home.CreateObject("Cam");
        Object* layerObject = home.CreateObject("Layer");
        layerObject->SetLocalPosition({4, 2, 0});
        layer = layerObject->AddComponent<BackgroundMove>();
        layer->distance = 10.0f;
        layer->cameraPos = cam->ref();
        for (int i = 0; i < 3; ++i) {
            Object* tile = home.CreateObject("Tile" + std::to_string(i), layerObject);
            tile->SetLocalPosition({100.0f * i, 0.5f * i, 1.0f + i});
            layer->child.push_back(tile->ref());
        }
    }
    // World position, because the tiles are compared with the camera and not with their layer.
    float TileX(int i) const { return layer->child[i]->position().x; }
    Object* cam = nullptr;
    BackgroundMove* layer = nullptr;
};

TEST_F(LayerTest, StartsCentredWithItsTilesSideBySide) {
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(layer->object().local().position.x, 0.0f);
    EXPECT_FLOAT_EQ(layer->object().local().position.y, 2.0f);
    for (int i = 0; i < 3; ++i) {
        // Tiles 0, 1 and 2 land at -10, 0 and 10, with the middle one on the layer's centre.
        EXPECT_FLOAT_EQ(layer->child[i]->local().position.x, 10.0f * (i - 1));
        EXPECT_FLOAT_EQ(layer->child[i]->local().position.y, 0.5f * i);  // each keeps its y
        EXPECT_FLOAT_EQ(layer->child[i]->local().position.z, 1.0f);      // all at the first tile's depth
    }
}

TEST_F(LayerTest, ScrollsByItsShareOfTheCameraMovement) {
    layer->speed = 0.25f;
    // This frame lets the layer settle with the camera at 0. The move to 8 then counts in full: 8
    // * 0.25 = 2.
    engine->RunFrames(1);
    cam->SetPosition({8, 0, 0});
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(layer->object().local().position.x, 2.0f);
}

TEST_F(LayerTest, TilesRecycleOneSetWidthPerFrameAfterACameraJump) {
    // With no scrolling the layer itself stands still, so any movement of a tile comes from
    // recycling.
    layer->speed = 0.0f;
    engine->RunFrames(1);
    cam->SetPosition({95, 0, 0});
    float before[3] = {TileX(0), TileX(1), TileX(2)};
    engine->RunFrames(1);
    // One set is three tiles of 10 m, so a tile may jump 30 m in a frame, plus a little for
    // rounding.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(TileX(i) - before[i]), 30.0f + 1e-3f);
    // Tile 0 starts at -10 and can have reached 20 at most, which is still 75 m short of the
    // camera.
    EXPECT_GT(std::fabs(TileX(0) - 95.0f), 15.0f);  // not caught up yet
    // Three jumps of 30 m bring the tiles from -10, 0 and 10 to 80, 90 and 100, all within 15 m of
    // 95. With the frame above there are five, so there is time to spare.
    engine->RunFrames(4);
    std::set<float> xs;
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::fabs(TileX(i) - 95.0f), 15.0f) << i;
        xs.insert(TileX(i));
    }
    EXPECT_EQ(xs.size(), 3u);  // still three distinct tiles, one tile apart
    cam->SetPosition({-200, 0, 0});
    // Going back from around 95 to -200 takes about ten jumps of 30 m, so twelve frames are
    // enough.
    engine->RunFrames(12);
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(TileX(i) + 200.0f), 15.0f) << i;
}

TEST_F(MapFixture, CloudsDriftAndWrapAroundTheCamera) {
    Object* cam = home.CreateObject("Cam");
    Object* clouds = home.CreateObject("Clouds");
    clouds->SetLocalPosition({3, 4, 0});
    auto* move = clouds->AddComponent<CloudMove>();
    move->cameraPos = cam->ref();
    move->distance = 10.0f;
    move->speed = 2.0f;
    move->speedfollowCamera = 0.5f;
    engine->RunFrames(1);
    // The clouds were placed at x = 3, yet after one frame x is only that frame's drift: the
    // starting offset is dropped, while y stays at 4. The camera does not move in this test, so
    // speedfollowCamera adds nothing.
    EXPECT_NEAR(clouds->position().x, 2.0f * engine->time().deltaTime, 1e-4f);
    // 5 s of drift: 10 m, at the edge of the band...
    engine->RunFrames(5 * 40);
    // The drift ends so close to the edge that the clouds may or may not have wrapped already, so
    // the test checks the band and not an exact place.
    const float x = clouds->position().x;
    EXPECT_GE(x, -10.0f - 1e-3f);
    EXPECT_LE(x, 10.0f + 1e-3f);
    // ...and one more second has wrapped it to the left side.
    engine->RunFrames(40);
    // The speed is positive and the drift began at 0, so a negative x can only come from wrapping.
    EXPECT_LT(clouds->position().x, 0.0f);
    EXPECT_FLOAT_EQ(clouds->position().y, 4.0f);
}

TEST(ScaleBackGroundByDevice, CoversTheScreenByWidthOrHeight) {
    // A 16:9 picture on a wider and on a narrower screen.
    const float a = 16.0f / 9.0f;
    // This screen is wider than the picture (2.22 against 1.78), so the width decides: 2400 wide
    // gives 1350 high, more than the 1080 needed. The factor 1.001 makes the picture slightly
    // larger than the exact fit.
    Vec2 wide = ScaleBackGroundByDevice::CoverSize(a, {2400, 1080});
    EXPECT_FLOAT_EQ(wide.x, 2400 * 1.001f);
    EXPECT_FLOAT_EQ(wide.y, 2400 / a * 1.001f);
    // Here the screen is narrower (1.33), so the height decides: 1080 high gives 1920 wide, more
    // than the 1440 needed.
    Vec2 narrow = ScaleBackGroundByDevice::CoverSize(a, {1440, 1080});
    EXPECT_FLOAT_EQ(narrow.x, a * 1080 * 1.001f);
    EXPECT_FLOAT_EQ(narrow.y, 1080 * 1.001f);
}

TEST_F(MapFixture, ScaleBackGroundByDeviceSizesThePictureWhenEnabled) {
    Object* canvasObject = home.CreateObject("Canvas");
    auto* canvasRect = canvasObject->AddComponent<Rect>();
    canvasRect->size = {1440, 1080};
    Object* picture = home.CreateObject("Picture", canvasObject);
    // Kept inactive while its parts are attached, because the scaler does its sizing when enabled
    // and needs canvasScaler set by then.
    picture->SetActive(false);
    auto* rect = picture->AddComponent<Rect>();
    rect->size = {1600, 900};
    auto* scaler = picture->AddComponent<ScaleBackGroundByDevice>();
    scaler->canvasScaler = canvasRect->refAs<Rect>();
    picture->SetActive(true);
    EXPECT_NEAR(rect->size.y, 1080 * 1.001f, 1e-2f);
    // The shape comes from the picture's own 1600 x 900, so on this canvas it grows to about 1922
    // x 1081.
    EXPECT_NEAR(rect->size.x, 1600.0f / 900.0f * 1080 * 1.001f, 1e-2f);
}

}  // namespace
}  // namespace qv
