/*
 * Builds level segments and object templates from the data folder into the Home scene and runs
 * them headless. The saw and plank tests send a moving body at an obstacle and read back layers,
 * rotation, body types and positions. The template test instantiates what it finds under Objects,
 * and the gallery test installs a headless display, saves a screenshot and samples one pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "game/objects/broken_wood.h"
#include "game/objects/saw_trigger_script.h"
#include "segment_fixture.h"

namespace qv::test {
namespace {

class SegmentsTest : public SegmentFixture {};

// Counts collisions with objects of one physics layer.
struct LayerHits : Component {
    int layer = -1;
    int hits = 0;
    // Counts contacts as they begin, so resting against the blade does not raise the number each
    // step.
    void OnCollisionEnter(const Collision& c) override { hits += c.object().layer() == layer ? 1 : 0; }
};

TEST_F(SegmentsTest, EveryObjectTemplateLoads) {
    namespace fs = std::filesystem;
    int count = 0;
    // Objects is itself a link inside root; the walk starts through it but does not follow
    // directory links further down.
    for (const auto& entry : fs::recursive_directory_iterator(root / "Objects")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = entry.path().lexically_relative(root).replace_extension().string();
        DataError error;
        auto t = resources->Load(path, &error);
        EXPECT_TRUE(t) << error.ToString();
        if (t) {
            EXPECT_NE(t->Instantiate(home), nullptr) << path;
        }
        ++count;
    }
    // Without a lower bound the test would pass on an empty folder, where the loop checks nothing.
    EXPECT_GE(count, 10);
    engine->RunFrames(10);
}

TEST_F(SegmentsTest, ASawOnTheSawLayerSpinsAndStopsTheRiderWhoTouchesIt) {
    ASSERT_TRUE(Segment("Saw"));
    Object* saw = home.Find("Saw/Saw");
    if (!saw) saw = home.Find("Saw");
    ASSERT_TRUE(saw);
    auto* blade = home.FindComponent<SawTriggerScript>();
    ASSERT_TRUE(blade);
    const int sawLayer = world().layers().NameToLayer("Saw");
    EXPECT_EQ(blade->object().layer(), sawLayer) << "the rider's sensors watch the trap layers";
    Object* rider = Rider("Player", {2, 0.7f}, {8, 0});
    auto* hits = rider->AddComponent<LayerHits>();
    hits->layer = sawLayer;
    // Unhindered, the rider would cover 12 m in this time and stand at x = 14, so ending below 8
    // means it was held up.
    RunSeconds(1.5f);
    EXPECT_GE(hits->hits, 1);
    EXPECT_LT(rider->position().x, 8.0f) << "the blade is solid";
    EXPECT_LT(blade->object().GetComponent<Rigidbody>()->rotation(), -100.0f) << "spinning clockwise";
}

TEST_F(SegmentsTest, APlankBreaksUnderTheRiderAndTheRiderFallsThrough) {
    ASSERT_TRUE(Segment("Broken Plank"));
    auto* plank = home.FindComponent<BrokenWood>();
    ASSERT_TRUE(plank);
    ASSERT_EQ(plank->listRigidbody.size(), 3u);
    // Taken while the plank still exists: the Ref turns false once the object is destroyed,
    // whereas the plain plank pointer must not be read by then.
    Ref<Object> bridge = plank->object().ref();
    // A wheel-sized ball rolling in from the left with gravity on.
    auto o = Loose("rider", {0, 0.4f});
    o->SetTag("Player");
    auto* rb = o->AddComponent<Rigidbody>();
    rb->initialVelocity = {6, 0};
    o->AddComponent<CircleCollider>()->radius = 0.35f;
    Object* rider = Enter(std::move(o));
    auto released = [&] { return plank->listRigidbody[0]->bodyType == RigidbodyType::Dynamic; };
    for (int i = 0; i < 3 * FPS && !released(); ++i) engine->RunFrames(1);
    ASSERT_TRUE(released()) << "the rider never reached the plank, stopped at x = " << rider->position().x;
    EXPECT_GT(rider->position().x, 6.5f);
    for (auto& piece : plank->listRigidbody) EXPECT_EQ(piece->bodyType, RigidbodyType::Dynamic);
    // 18 frames, or 0.45 s, after the release the bridge must still exist; the 4 frames that
    // follow reach 0.55 s and so cross the half second.
    RunSeconds(0.45f);
    EXPECT_TRUE(bridge);
    RunSeconds(0.1f);
    EXPECT_FALSE(bridge) << "removed half a second after the break";
    RunSeconds(1.0f);
    EXPECT_LT(rider->position().y, -2.0f) << "nothing left to ride on";
}

TEST_F(SegmentsTest, TheGalleryDrawsTheObjects) {
    std::string error;
    DisplayOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    auto display = Display::Open(options, error);
    ASSERT_TRUE(display) << error;
    // The reference has to be taken before the next line moves display away.
    Display& d = *display;
    Display::Install(*engine, std::move(display));
    ASSERT_TRUE(Segment("Gallery"));
    Object* cam = home.CreateObject("Camera");
    cam->SetPosition({0, 2, -10});
    cam->AddComponent<Camera>()->orthographicSize = 6.5f;
    engine->RunFrames(8);
    const std::string file = (root / "gallery.png").string();
    ASSERT_TRUE(d.SaveScreenshot(file, error)) << error;
    // The screenshot lies under root, which the fixture deletes, so this variable can name a file
    // to copy it to.
    if (const char* keep = std::getenv("QV_KEEP_SHOTS"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    // The upper half of the TNT crate at (-9, 0.5) reads red.
    const float ppm = 720.0f / 13.0f;
    // The view is 2 × 6.5 = 13 m high, about 55.4 pixels per metre, centred on (0, 2). The point
    // (-9.3, 0.9) lands on pixel (124, 420); y is subtracted because rows count downwards.
    Color c = d.ReadPixel(static_cast<int>(640 + (-9.3f) * ppm), static_cast<int>(360 - (0.9f - 2.0f) * ppm));
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.g, 0.4f);
}

}  // namespace
}  // namespace qv::test
