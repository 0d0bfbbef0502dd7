/*
 * Runs riders into the trigger areas of a cannon, a wheel-spinning pad and a crate-piece thrower
 * and checks the resulting motion. Each test builds its area detached with Loose, fills in the
 * component's fields, and only then moves it into the scene through Enter, so the references are
 * set beforehand. The tests then step frames and read back velocities and switched states.
 */
#include <gtest/gtest.h>

#include "game/objects/canon.h"
#include "game/objects/rocket_script.h"
#include "game/objects/tnt_add_force_object.h"
#include "trap_fixture.h"

namespace qv::test {
namespace {

class ExplosivesTest : public TrapFixture {
  protected:
    // Counts trigger entries on its object.
    struct Entries : Component {
        int count = 0;
        void OnTriggerEnter(Collider&) override { ++count; }
    };
};

TEST_F(ExplosivesTest, ACannonWithoutDelayFiresOnTheFrameAfterTheRiderEnters) {
    Object* barrel = home.CreateObject("barrel");
    barrel->SetPosition({5, 2, 0});
    // The ball sits 0.5 m right of and 0.5 m above the barrel, so the shot leaves at 45 degrees
    // and both velocity parts match. Zero gravity keeps the upward part from shrinking.
    Object* ball = Body("ball", {5.5f, 2.5f}, RigidbodyType::Kinematic, 0.2f);
    ball->GetComponent<Rigidbody>()->SetGravityScale(0.0f);
    ball->SetActive(false);
    auto area = Loose("cannon", {5, 0});
    Area(*area);
    auto* cannon = area->AddComponent<Canon>();
    cannon->bulletX = ball->ref();
    cannon->canon = barrel->ref();
    cannon->speed = 1000.0f;
    cannon->delay = 0.0f;
    auto* entries = area->AddComponent<Entries>();
    Enter(std::move(area));

    Rider("Player", {3, 0}, {10, 0});
    for (int i = 0; i < FPS && entries->count == 0; ++i) engine->RunFrames(1);
    ASSERT_EQ(entries->count, 1);
    EXPECT_FALSE(ball->activeSelf()) << "not in the frame of the entry";
    EXPECT_EQ(shakeCount, 0);
    engine->RunFrames(1);
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_EQ(shakeCount, 1);
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->bodyType, RigidbodyType::Dynamic);
    engine->RunFrames(2);
    Vec2 v = rb->velocity();
    EXPECT_GT(v.x, 1.0f);
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "out along the barrel-to-ball line";
}

TEST_F(ExplosivesTest, RocketPadsSpinEveryWheelThatRollsOn) {
    auto pad = Loose("pad", {5, 0});
    Area(*pad);
    pad->AddComponent<RocketScript>()->speed = 20.0f;
    Enter(std::move(pad));
    Object* frame = Rider("Motor", {3, 0}, {10, 0});
    // The wheel trails the motor by 2 m; in 0.6 s at 10 m/s it gets from x = 1 to about 7, past
    // the pad at 5.
    Object* wheel = Rider("Wheel", {1, 0}, {10, 0});
    RunSeconds(0.6f);
    EXPECT_EQ(frame->GetComponent<Rigidbody>()->angularVelocity(), 0.0f);
    auto* rb = wheel->GetComponent<Rigidbody>();
    EXPECT_GT(rb->angularVelocity(), 0.0f) << "positive torque turns counter-clockwise";
    EXPECT_TRUE(Logged("add luc"));
    const float once = rb->angularVelocity();
    // Two frames outside let the exit register, so the jump back counts as a second entry.
    rb->SetPosition({3, 0});
    engine->RunFrames(2);
    rb->SetPosition({5, 0});
    engine->RunFrames(2);
    EXPECT_NEAR(rb->angularVelocity(), 2 * once, 0.05f * once) << "every entry spins it again";
}

TEST_F(ExplosivesTest, ACratePieceIsHeldThenFlungAwayFromTheCrateOnce) {
    Object* crate = home.CreateObject("crate");
    crate->SetPosition({5, 1, 0});
    // The piece is dynamic with its gravity left on, so staying at (6, 1) shows that it is held.
    // It lies level with the crate, 1 m to the right, which puts the push along +x.
    Object* piece = Body("piece", {6, 1}, RigidbodyType::Dynamic);
    auto area = Loose("area", {5, 0});
    Area(*area, {2, 1});
    auto* thrower = area->AddComponent<TNTAddForceObject>();
    thrower->rbObject = piece->GetComponent<Rigidbody>()->refAs<Rigidbody>();
    thrower->TNT = crate->ref();
    thrower->force = 2000.0f;
    Object* a = Enter(std::move(area));
    RunSeconds(0.5f);
    EXPECT_EQ(piece->position().xy(), Vec2(6, 1)) << "held: no fall";
    Rider("Player", {2, 0}, {10, 0});
    for (int i = 0; i < FPS && piece->GetComponent<Rigidbody>()->velocity().x <= 0.0f; ++i)
        engine->RunFrames(1);
    Vec2 v = piece->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 5.0f) << "away from the crate, to the right";
    EXPECT_FALSE(a->GetComponent<BoxCollider>()->enabled());
}

}  // namespace
}  // namespace qv::test
