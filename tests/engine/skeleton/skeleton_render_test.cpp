// The shipped bike-and-rider skeletons drawn by the headless twin: in the world through a camera, and as
// the interface preview inside a rectangle. Set QV_SKELETON_SHOTS to a folder to keep the frames as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace qv {
namespace {

// The skin the world test draws; the preview test builds its own paths for each id.
constexpr const char* BIKE = "CharacterAnimation/Anim 0/bike_00_SkeletonData";

// One engine with a headless display and one scene, built anew for each picture so that no pose or
// object carries over. The engine owns the display and the scene; the two pointers only borrow
// them and stay null until Open succeeds.
struct Shot {
    Engine engine;
    Display* display = nullptr;
    Scene* scene = nullptr;

    // Reports a failing display as a test failure and returns false, so callers wrap it in
    // ASSERT_TRUE and stop before they touch the null scene.
    bool Open(int w, int h) {
        DisplayOptions options;
        options.headless = true;
        options.width = w;
        options.height = h;
        std::string error;
        auto opened = Display::Open(options, error);
        if (!opened) {
            ADD_FAILURE() << "headless display: " << error;
            return false;
        }
        // Taken before the move on the next line, which leaves the unique pointer empty.
        display = opened.get();
        Display::Install(engine, std::move(opened));
        engine.AddSystem(std::make_unique<UiSystem>(engine));
        scene = &engine.CreateScene("Shot");
        return true;
    }

    void Save(const std::string& name) {
        // With the variable unset or empty nothing is written, so an ordinary run leaves no files
        // behind.
        const char* dir = std::getenv("QV_SKELETON_SHOTS");
        if (!dir || !*dir) return;
        std::string error;
        EXPECT_TRUE(display->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }

    // Pixels of a row span that differ from the background colour.
    int Painted(int x0, int x1, int y0, int y1, Color background) {
        int n = 0;
        // Samples every second pixel both ways, so a 400×300 box gives at most 200 × 150 = 30000
        // hits. The limits in the tests count samples, not pixels.
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                Color c = display->ReadPixel(x, y);
                // The three channel differences are added and alpha is ignored: 0.03 off in each
                // channel sums to 0.09 and still counts as background.
                if (std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                        std::abs(c.b - background.b) >
                    0.1f)
                    ++n;
            }
        return n;
    }
};

TEST(SkeletonRender, WorldSkeletonDrawsWhereItsObjectStands) {
    for (const char* animation : {"base", "idle3", "die"}) {
        Shot shot;
        ASSERT_TRUE(shot.Open(800, 450));
        Object* cam = shot.scene->CreateObject("Camera");
        auto* camera = cam->AddComponent<Camera>();
        // The "die" run gets a wider view, a camera moved 1.4 to the right and 60 frames instead
        // of 20; the corner check below depends on this framing.
        camera->orthographicSize = std::string(animation) == "die" ? 2.0f : 1.6f;
        cam->SetLocalPosition({std::string(animation) == "die" ? 1.4f : 0.0f, 1.0f, 0.0f});
        Object* bike = shot.scene->CreateObject("Bike");
        auto* skeleton = bike->AddComponent<SkeletonAnimation>();
        skeleton->skeletonDataPath = BIKE;
        skeleton->startingAnimation = animation;
        skeleton->loop = std::string(animation) != "die";
        shot.engine.RunFrames(std::string(animation) == "die" ? 60 : 20);
        // Checked before any pixel is counted, so a skeleton that did not load shows up as such
        // and not as an empty picture.
        ASSERT_NE(skeleton->skeleton(), nullptr);
        shot.Save(std::string("world_") + animation);
        // The figure covers a good part of the middle of the frame; the corners stay sky.
        EXPECT_GT(shot.Painted(200, 600, 100, 400, camera->backgroundColor), 400) << animation;
        // A 40×40 corner must hold no painted sample at all, which catches a figure drawn far too
        // large or out of place.
        EXPECT_EQ(shot.Painted(0, 40, 0, 40, camera->backgroundColor), 0) << animation;
    }
}

TEST(SkeletonRender, EverySkinPreviewDrawsInsideItsRect) {
    for (int id = 0; id <= 14; ++id) {
        Shot shot;
        ASSERT_TRUE(shot.Open(960, 540));
        Object* camObject = shot.scene->CreateObject("Camera");
        auto* camera = camObject->AddComponent<Camera>();
        Object* canvas = shot.scene->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Object* preview = shot.scene->CreateObject("Preview", canvas);
        auto* rect = preview->AddComponent<Rect>();
        rect->size = {800.0f, 600.0f};  // reference pixels: 400×300 on this window
        auto* graphic = preview->AddComponent<SkeletonGraphic>();
        graphic->skeletonDataPath = "CharacterAnimation/Anim " + std::to_string(id) + "/bike_00_SkeletonData";
        graphic->startingAnimation = "idle3";
        shot.engine.RunFrames(10);
        shot.Save("preview_" + std::to_string(id));
        // Window box of the rect: centred, 400×300.
        EXPECT_GT(shot.Painted(280, 680, 120, 420, camera->backgroundColor), 1000) << id;
        // The box spans x 280 to 680, since (960 - 400) / 2 = 280. Both side strips stop 10 pixels
        // short of it, which leaves room for soft edges, and they run over the full window height.
        EXPECT_EQ(shot.Painted(0, 270, 0, 540, camera->backgroundColor), 0) << id;
        EXPECT_EQ(shot.Painted(690, 960, 0, 540, camera->backgroundColor), 0) << id;
    }
}

}  // namespace
}  // namespace qv
