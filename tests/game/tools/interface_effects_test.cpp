// The pulsing button and the breathing object, on the engine's own tweens, frame by frame (1/40 s), and
// the drawing-layer fix-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/tweens.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/world_renderer.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "game/game_components.h"
#include "game/tools/animation_scale_tween.h"
#include "game/tools/button_animation.h"

namespace qv {
namespace {

// Checks three behaviours against a real engine and scene: a pulse that scales a button, a
// breathing scale on an object, and a sorting layer overridden at instantiation. The two animation
// tests configure a component while its object is inactive, activate it, step the engine a fixed
// number of frames and read the object's local x scale. The layer test runs no frames; it loads a
// JSON description and inspects the object made from it.
class InterfaceEffectsTest : public ::testing::Test {
  protected:
    // Must stay declared before scene, whose initializer calls into the engine.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    InterfaceEffectsTest() { Tweens::Of(engine); }

    // Adding 0.5 rounds to the nearest whole frame: 0.125 s gives 5.5, cut to 5 frames, so float
    // error cannot lose one.
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 40.0f + 0.5f)); }
    static float Size(const Object& o) { return o.local().scale.x; }
};

TEST_F(InterfaceEffectsTest, ButtonPulsesEverySecondAndStopsWhereItIsWhenDisabled) {
    Object* play = scene.CreateObject("Play");
    auto* button = play->AddComponent<Button>();
    Object* holder = scene.CreateObject("Pulse");
    // Inactive while being built, so btnAnimation is already set when activation starts the pulse.
    // The component sits on its own object, so disabling it later leaves the button active.
    holder->SetActive(false);
    holder->AddComponent<ButtonAnimation>()->btnAnimation = button->refAs<Button>();
    holder->SetActive(true);

    Seconds(0.5f);
    EXPECT_NEAR(Size(*play), 1.2f, 1e-3f) << "grown in half a second";
    Seconds(0.5f);
    EXPECT_NEAR(Size(*play), 1.0f, 1e-3f) << "and back in the next half";
    Seconds(0.25f);
    const float midway = Size(*play);
    // Proves the pulse is under way; otherwise the frozen-size check below could pass at rest.
    EXPECT_GT(midway, 1.05f);

    // Disabled while growing: it keeps that size.
    holder->SetActive(false);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Size(*play), midway);
    // Enabled again: it grows on from there to 1.2 and shrinks to 1.0.
    holder->SetActive(true);
    Seconds(0.5f);
    EXPECT_NEAR(Size(*play), 1.2f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(Size(*play), 1.0f, 1e-3f);
}

TEST_F(InterfaceEffectsTest, ObjectBreathesFromItsBaseSizeOnEveryEnabling) {
    struct Case {
        Vec2 scale1, scale2;
        float quarter;  // a quarter of a breath, seconds
    };
    // In both cases y equals the seconds one leg takes: 2 * 0.5 = 1.0 and 2 * 0.125 = 0.25.
    for (const Case& c :
         {Case{{0.9f, 1.0f}, {1.0f, 1.0f}, 0.5f}, Case{{1.1f, 0.25f}, {1.0f, 0.25f}, 0.125f}}) {
        SCOPED_TRACE(c.scale1.x);
        Object* coins = scene.CreateObject("Coins");
        coins->SetActive(false);
        auto* breath = coins->AddComponent<AnimationScaleTween>();
        breath->scale1 = c.scale1;
        breath->scale2 = c.scale2;
        coins->SetActive(true);
        for (int round = 0; round < 2; ++round) {
            Seconds(2 * c.quarter);
            EXPECT_NEAR(Size(*coins), c.scale1.x, 1e-3f);
            Seconds(2 * c.quarter);
            EXPECT_NEAR(Size(*coins), c.scale2.x, 1e-3f);
        }
        // Left part-way, it jumps back to the base size when enabled again, then breathes in.
        Seconds(c.quarter);
        coins->SetActive(false);
        // Guards the next check: the size must have left 1.0 for the jump back to mean anything.
        EXPECT_NE(Size(*coins), 1.0f);
        coins->SetActive(true);
        EXPECT_FLOAT_EQ(Size(*coins), 1.0f);
        Seconds(2 * c.quarter);
        EXPECT_NEAR(Size(*coins), c.scale1.x, 1e-3f);
    }
}

TEST_F(InterfaceEffectsTest, RenderLayerIsSetOnTheObjectsRendererWhenItIsCreated) {
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    const auto file = std::filesystem::temp_directory_path() /
                      ("quorvane-render-layer-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the JSON is flushed before
    // LoadFile reads it.
    std::ofstream(file) << R"({"version": 1, "name": "Banner", "components": [
        {"type": "ShapeRenderer", "drawingLayer": "Background", "orderInLayer": 0},
        {"type": "SetRenderLayer", "sortingLayerName": "Foreground", "sortingOrder": 7}]})";
    DataError error;
    auto banner = Resources::Of(engine).LoadFile(file.string(), &error);
    // Removed before the assertion, which returns early on a failed load and would leave the file
    // behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(banner) << error.ToString();
    Object* made = banner->Instantiate(scene);
    ASSERT_NE(made, nullptr);
    auto* renderer = made->GetComponent<WorldRenderer>();
    // The renderer was described with Background and 0, so Foreground and 7 must come from
    // SetRenderLayer.
    EXPECT_EQ(renderer->drawingLayer, "Foreground");
    EXPECT_EQ(renderer->orderInLayer, 7);
}

}  // namespace
}  // namespace qv
