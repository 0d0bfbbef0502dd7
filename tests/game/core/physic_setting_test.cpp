/*
 * Counts fixed steps to check PhysicSetting: adding the component must set the frame rate, take
 * over its own scene and that scene's physics world, and become the shared instance. Steps must
 * then follow scaled game time, and a scene without a physics world is reported and survived.
 */
#include "game/core/physic_setting.h"

#include "core_fixture.h"
#include "engine/physics/physics_world.h"

namespace qv {
namespace {

class PhysicSettingTest : public CoreFixture {
  protected:
    PhysicSettingTest() { PhysicSetting::ResetForTests(); }
    ~PhysicSettingTest() override {
        // The engine goes first, so the component is gone with its scene before the static state
        // is cleared.
        engine.reset();
        PhysicSetting::ResetForTests();
    }
};

TEST_F(PhysicSettingTest, SetsFortyFramesAndStepsTheHomeWorldOncePerFixedStep) {
    // Starts away from 40, so the 40 expected below can only come from the component.
    engine->time().targetFrameRate = 60;
    Scene& rider = engine->CreateScene("PlayerSimulatorRuntime", true);
    auto* setting = home.CreateObject("PhysicSetting")->AddComponent<PhysicSetting>();
    EXPECT_EQ(engine->time().targetFrameRate, 40);
    EXPECT_EQ(setting->sceneMoto, &home);
    EXPECT_EQ(setting->physicsMoto, home.physics());
    EXPECT_EQ(PhysicSetting::Instance(), setting);

    engine->RunFrames(40);  // one second: 50 fixed steps of 0.02 s
    EXPECT_EQ(home.physics()->stepCount(), 50u);
    EXPECT_NEAR(home.physics()->simulatedSeconds(), 50 * Time::kFixedDeltaTime, 1e-4);
    EXPECT_EQ(rider.physics()->stepCount(), 0u) << "the rider's world belongs to the rider";

    engine->time().timeScale = 0.0f;  // a paused game freezes the world
    engine->RunFrames(10);
    EXPECT_EQ(home.physics()->stepCount(), 50u);
}

TEST_F(PhysicSettingTest, AHomeWithoutPhysicsIsReportedAndNothingSteps) {
    Engine bare;
    bare.CreateScene("Home", false);
    auto* setting = bare.scenes().front()->CreateObject("p")->AddComponent<PhysicSetting>();
    EXPECT_EQ(setting->physicsMoto, nullptr);
    EXPECT_TRUE(Logged("has no physics world"));
    bare.RunFrames(4);
}

}  // namespace
}  // namespace qv
