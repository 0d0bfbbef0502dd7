// The picture, checked pixel by pixel in the headless twin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_library.h"

namespace qv {
namespace {

// Draws small scenes through the engine without a window and compares pixels read back from the
// display with positions, sizes and colours worked out by hand. The fixture's tests place objects,
// run a frame and only then read, because the pixels and the counters come from the frame just
// drawn. Text is drawn by overlays added to the engine as systems. The tests after these leave the
// fixture and build what they need: camera arithmetic, reading shapes from JSON, particle counts
// under a fixed seed, and a run of the application itself.
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};

// Alpha is left out of the comparison. The default tolerance of 0.02 is about five steps of an
// 8-bit channel (0.02 × 255 = 5.1), enough for rounding but not for a blended edge.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// The corners lie half a size either side of the origin, so the object's position is the centre of
// the square: size 2 gives corners at ±1.
Shape Square(float size, Color color) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    float h = size * 0.5f;
    s.points = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    s.fill.color = color;
    return s;
}

// 320×240 pixels, orthographic size 5: 24 pixels per world unit, the world origin at the centre.
class HeadlessRender : public ::testing::Test {
  protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. A
    // failed assertion here keeps the test body from running, so the tests use display, render and
    // camera without checking them.
    void SetUp() override {
        std::string error;
        auto opened = Display::Open({true, 320, 240}, error);
        ASSERT_TRUE(opened) << error;
        display = opened.get();
        render = Display::Install(engine, std::move(opened));
        camera = scene.CreateObject("Camera")->AddComponent<Camera>();
        camera->backgroundColor = BLACK;
    }
    // Returns the renderer rather than the object, so that a test can change its fields between
    // frames and still reach the object through it.
    ShapeRenderer* Box(Vec2 at, float size, Color color, const std::string& layer = "Default",
                       int order = 0) {
        Object* o = scene.CreateObject("Box");
        o->SetLocalPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<ShapeRenderer>();
        r->shapes.push_back(Square(size, color));
        r->drawingLayer = layer;
        r->orderInLayer = order;
        return r;
    }
    // Red pixels along the row through a screen point.
    int RedSpan(Vec2 screen) {
        // The whole row is counted, so a stray red pixel far from the box also changes the result.
        int count = 0;
        for (int x = 0; x < display->width(); ++x)
            if (display->ReadPixel(x, static_cast<int>(screen.y)).r > 0.5f) ++count;
        return count;
    }

    // Members are initialised in the order they are declared, so the engine must stay above the
    // scene it creates.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Display* display = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(HeadlessRender, BoxAtAWorldPointLandsOnItsScreenPixelAndNowhereElse) {
    camera->object().SetLocalPosition({1.0f, -0.5f, -10});  // the view follows its object
    Box({3.0f, 1.0f}, 1.0f, RED);
    engine.Frame(0.025f);
    // The box is 2 units right of the camera and 1.5 above it. World y points up and screen y
    // down, so the centre falls at x = 160 + 48 = 208 and y = 120 - 36 = 84.
    Vec2 c = camera->WorldToScreenPoint({3.0f, 1.0f});
    EXPECT_FLOAT_EQ(c.x, 160 + 2.0f * 24);
    EXPECT_FLOAT_EQ(c.y, 120 - 1.5f * 24);
    EXPECT_TRUE(Near(display->ReadPixel(static_cast<int>(c.x), static_cast<int>(c.y)), RED));
    // Half a unit is 12 pixels: just inside the edge is red, just outside is background.
    EXPECT_TRUE(Near(display->ReadPixel(static_cast<int>(c.x) + 10, static_cast<int>(c.y)), RED));
    // The edge lies 12 pixels from the centre. Probing at 10 and 14 leaves two pixels either side,
    // so rounding at the edge cannot decide the result.
    EXPECT_TRUE(Near(display->ReadPixel(static_cast<int>(c.x) + 14, static_cast<int>(c.y)), BLACK));
    EXPECT_TRUE(Near(display->ReadPixel(static_cast<int>(c.x), static_cast<int>(c.y) - 14), BLACK));
    EXPECT_NEAR(RedSpan(c), 24, 1);
}

TEST_F(HeadlessRender, ObjectTurnedAboutTheVerticalAxisDrawsNarrower) {
    ShapeRenderer* box = Box({0, 0}, 2.0f, RED);
    engine.Frame(0.025f);
    // Taken before the box is turned, since the next frame replaces the picture. Two units across
    // are 48 pixels.
    const int flat = RedSpan({160, 120});
    box->object().SetLocalRotation({0, 60, 0});
    engine.Frame(0.025f);
    const int turned = RedSpan({160, 120});
    EXPECT_NEAR(flat, 48, 1);
    EXPECT_NEAR(turned, 24, 1);  // cos 60° = 1/2
    box->flipX = true;           // a mirrored object keeps its size and stays filled
    engine.Frame(0.025f);
    EXPECT_NEAR(RedSpan({160, 120}), 24, 1);
}

// Both boxes cover the same pixels, so the centre pixel shows whichever was drawn last.
TEST_F(HeadlessRender, HigherLayerCoversLowerWhateverTheOrderInLayerOrCreation) {
    struct Case {
        const char* first;
        int firstOrder;
        const char* second;
        int secondOrder;
        Color expected;  // first is red, second blue
    } cases[] = {
        {"Player", 0, "Objects", 9, RED},  // layer beats order in layer
        {"Objects", 0, "Background", 0, RED},
        {"Default", 3, "Default", 1, RED},   // same layer: higher order on top
        {"Default", 1, "Default", 1, BLUE},  // full tie: scene order
        {"Effects", -5, "Foreground", -9, BLUE},
    };
    for (const Case& c : cases) {
        ShapeRenderer* a = Box({0, 0}, 1.0f, RED, c.first, c.firstOrder);
        ShapeRenderer* b = Box({0, 0}, 1.0f, BLUE, c.second, c.secondOrder);
        engine.Frame(0.025f);
        EXPECT_TRUE(Near(display->ReadPixel(160, 120), c.expected))
            << c.first << "/" << c.firstOrder << " over " << c.second << "/" << c.secondOrder;
        // Both boxes must be gone before the next case. The red box left from the third case, with
        // order 3 in Default, would otherwise cover the blue one of order 1 that the fourth
        // expects on top.
        scene.DestroyImmediate(a->object());
        scene.DestroyImmediate(b->object());
    }
}

// The view reaches 5 units up and down and 320 / 48, about 6.7, to each side. One box lies beyond
// it sideways and one below, so both axes are tested.
TEST_F(HeadlessRender, OffScreenRenderersAreCulled) {
    Box({0, 0}, 1.0f, RED);
    Box({40, 0}, 1.0f, RED);
    Box({0, -30}, 1.0f, RED);
    engine.Frame(0.025f);
    EXPECT_EQ(render->drawnRenderers(), 1);
    EXPECT_EQ(render->culledRenderers(), 2);
}

class TextOverlay : public EngineSystem, public ScreenOverlay {
  public:
    void DrawOverlay(Painter& painter) override {
        TextStyle style;
        style.size = 28;
        style.bold = true;
        style.color = GREEN;
        // Measured with the very style used for drawing, and kept so that the test can compare the
        // rectangle with the pixels once the frame is over.
        size = painter.MeasureText("Quorvane 123", style);
        painter.DrawText("Quorvane 123", {20, 30}, 0, style);
    }
    Vec2 size;
};

TEST_F(HeadlessRender, TextDrawsInsideItsMeasuredRectangle) {
    // The engine takes ownership; the returned pointer is for reading the measured size after the
    // frame.
    auto* overlay = engine.AddSystem(std::make_unique<TextOverlay>());
    engine.Frame(0.025f);
    ASSERT_GT(overlay->size.x, 100.0f);
    EXPECT_NEAR(overlay->size.y, 28.0f, 4.0f);
    int inside = 0, outside = 0;
    for (int y = 0; y < display->height(); ++y)
        for (int x = 0; x < display->width(); ++x) {
            // Faint pixels at the smoothed edges of glyphs are skipped. The background is black,
            // so any green left comes from the text.
            if (display->ReadPixel(x, y).g < 0.3f) continue;
            bool in = x >= 20 && x < 20 + overlay->size.x && y >= 30 && y < 30 + overlay->size.y;
            (in ? inside : outside)++;
        }
    // Without this check a frame with no text at all would pass the one below.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

class ShadowedTextOverlay : public EngineSystem, public ScreenOverlay {
  public:
    void DrawOverlay(Painter& painter) override {
        TextStyle style;
        style.size = 28;
        style.bold = true;
        style.color = GREEN;
        style.shadowOffset = {0, 40};  // far enough below to stand apart from the text
        style.shadowColor = RED;
        painter.DrawText("Quorvane", {20, 30}, 0, style);
    }
};

TEST_F(HeadlessRender, TextShadowIsDrawnInTheShadowColour) {
    engine.AddSystem(std::make_unique<ShadowedTextOverlay>());
    engine.Frame(0.025f);
    int shadowRed = 0, shadowGreen = 0;
    // The text starts at y = 30 and is about 28 high, so it ends above row 70, where its shadow
    // begins (30 + 40). Green in this band would mean the shadow took the text's colour.
    for (int y = 70; y < 110; ++y)
        for (int x = 20; x < 200; ++x) {
            Color c = display->ReadPixel(x, y);
            if (c.r > 0.6f && c.g < 0.3f) ++shadowRed;
            if (c.g > 0.6f && c.r < 0.3f) ++shadowGreen;
        }
    EXPECT_GT(shadowRed, 100);
    EXPECT_EQ(shadowGreen, 0);
}

// No display is opened: the camera learns the window's shape from SetScreenSize alone. Height is
// fixed at twice the orthographic size and width follows the aspect, so 1280×720 sees about 14.2 ×
// 8 units and 600×800 sees 6 × 8.
TEST(CameraTest, WorldAndScreenPointsRoundTripForAnyWindowShape) {
    Engine engine;
    Camera* cam = engine.CreateScene("Home").CreateObject("Camera")->AddComponent<Camera>();
    cam->object().SetLocalPosition({12.5f, -3.0f, -10});
    cam->orthographicSize = 4.0f;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{600, 800}}) {
        cam->SetScreenSize(w, h);
        Rect2 view = cam->VisibleWorldRect();
        EXPECT_FLOAT_EQ(view.height(), 8.0f);
        EXPECT_NEAR(view.width(), 8.0f * w / h, 1e-4f);
        // The view's corners are the screen's corners.
        Vec2 topLeft = cam->WorldToScreenPoint({view.min.x, view.max.y});
        Vec2 bottomRight = cam->WorldToScreenPoint({view.max.x, view.min.y});
        EXPECT_NEAR(topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(topLeft.y, 0, 1e-3f);
        EXPECT_NEAR(bottomRight.x, w, 1e-2f);
        EXPECT_NEAR(bottomRight.y, h, 1e-2f);
        for (Vec2 p : {Vec2{0, 0}, Vec2{w * 0.25f, h * 0.9f}, Vec2{w - 1.0f, 3.0f}}) {
            Vec2 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f);
            EXPECT_NEAR(back.y, p.y, 1e-2f);
        }
    }
}

TEST(ShapeDataTest, ShapeRendererLoadsThroughItsFieldsAndBadValuesNameThePlace) {
    ShapeRenderer r;
    ReadContext ok("crate.json");
    Json j = Json::parse(R"({"drawingLayer": "Objects", "orderInLayer": 2, "shapes": [
        {"kind": "roundedRect", "size": [2, 1], "cornerRadius": 0.2,
         "fill": {"kind": "linear", "color": "#ff8a3d", "color2": "#c4471b"}},
        {"kind": "circle", "radius": 0.3, "fill": {"kind": "radial"}, "outlineWidth": 0.05}]})");
    // The message after the assertion is evaluated only on failure, so the error is not
    // dereferenced when reading succeeds.
    ASSERT_TRUE(FieldTableOf<ShapeRenderer>().Read(&r, j, ok)) << ok.error()->ToString();
    ASSERT_EQ(r.shapes.size(), 2u);
    EXPECT_EQ(r.drawingLayer, "Objects");
    EXPECT_EQ(r.shapes[0].kind, ShapeKind::RoundedRect);
    EXPECT_EQ(r.shapes[0].fill.kind, FillKind::Linear);
    EXPECT_EQ(r.shapes[1].fill.kind, FillKind::Radial);
    // Writing back must turn the enum value into the name it was read from.
    EXPECT_EQ(FieldTableOf<ShapeRenderer>().Write(&r, *std::make_unique<WriteContext>())["shapes"][1]["kind"],
              "circle");

    ReadContext bad("crate.json");
    // The first shape is valid and the second is not, so the reported place must carry the index
    // 1, counted from zero.
    Json k = Json::parse(R"({"shapes": [{"kind": "circle"}, {"kind": "hexagon"}]})");
    EXPECT_FALSE(FieldTableOf<ShapeRenderer>().Read(&r, k, bad));
    ASSERT_TRUE(bad.error());
    EXPECT_EQ(bad.error()->place, "/shapes/1/kind");
    EXPECT_NE(bad.error()->problem.find("hexagon"), std::string::npos);
}

TEST(ShapeDataTest, SpriteFilesAreCheckedForVersionAndFields) {
    Sprite sprite;
    DataError error;
    EXPECT_TRUE(SpriteLibrary::Parse(R"({"version": 1, "shapes": [{"kind": "circle"}]})", "wheel.json",
                                     sprite, error));
    EXPECT_EQ(sprite.shapes.size(), 1u);
    EXPECT_FALSE(SpriteLibrary::Parse(R"({"version": 2, "shapes": []})", "wheel.json", sprite, error));
    EXPECT_EQ(error.place, "/version");
    // The version is right this time, so parsing gets as far as the fields, and the error names
    // the file, the place and the problem.
    EXPECT_FALSE(SpriteLibrary::Parse(R"({"version": 1, "shapes": [{"radius": "big"}]})", "wheel.json",
                                      sprite, error));
    EXPECT_EQ(error.ToString(), "wheel.json at /shapes/0/radius: expected a number, found string");
    EXPECT_FALSE(SpriteLibrary::Parse("{not json", "wheel.json", sprite, error));
    EXPECT_EQ(error.file, "wheel.json");
}

TEST(ParticleTest, EmitsByRateAndBurstCapsAndRepeatsWithTheSeed) {
    auto run = [](uint64_t seed) {
        Engine engine(seed);
        auto* ps = engine.CreateScene("Home").CreateObject("Fx")->AddComponent<ParticleSystem>();
        ps->emissionRate = 20.0f;
        ps->bursts = {{0.0f, 15}};
        ps->startLifetime = {10.0f};
        ps->maxParticles = 50;
        // Forty frames to the second make each step 0.025 s. By then the burst has given 15
        // particles and the rate 20, and none has died, as they live 10 s. After 80 more frames 15
        // + 60 = 75 would be due, which the cap holds at 50.
        engine.RunFrames(40);  // one second
        int afterOne = ps->particleCount();
        engine.RunFrames(80);
        int capped = ps->particleCount();
        ps->Stop();
        ps->startLifetime = {0.1f};
        // 600 frames are 15 s, longer than the 10 s given to the particles emitted before the
        // stop.
        engine.RunFrames(600);  // long after the last particle's life
        // The generator's next number is drawn last, so it depends on how many were drawn during
        // the run as well as on the seed.
        return std::tuple{afterOne, capped, ps->particleCount(), engine.random().NextU64()};
    };
    auto [afterOne, capped, afterStop, draw] = run(7);
    EXPECT_NEAR(afterOne, 15 + 20, 1);
    EXPECT_EQ(capped, 50);
    EXPECT_EQ(afterStop, 0);
    EXPECT_EQ(draw, std::get<3>(run(7)));  // the same seed draws the same numbers
}

TEST(AppTest, HeadlessGalleryWritesAScreenshot) {
    const std::string out = testing::TempDir() + "/gallery_shot/frame.png";
    // A picture left by an earlier run would satisfy the checks below even if the application
    // wrote nothing. Removing a file that does not exist is not an error.
    std::filesystem::remove(out);
    const std::string cmd = std::string(QV_APP_PATH) +
                            " --headless --gallery --frames 3 --size 640x360 --screenshot " + out +
                            " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_GT(std::filesystem::file_size(out), 10000u);  // a picture, not an empty frame
}

}  // namespace
}  // namespace qv
