/*
 * Checks the explosion push by turning one physics step back into the force that caused it. Each
 * test places bodies in a world without gravity, applies the force directly to one body or through
 * Explosion to those in reach, steps once and compares velocity divided by the step time with the
 * expected force. The step has to come after the force, since the velocity is read only then.
 */
#include "game/objects/explosion_force.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace qv {
namespace {

// Weightless bodies of 1 kg: one step of a force F leaves them moving at F × dt.
class ExplosionForceTest : public ::testing::Test {
  protected:
    // Gravity would add to the vertical velocity, which the uplift checks read.
    ExplosionForceTest() { world.SetGravity({0.0f, 0.0f}); }

    // Builds a body at rest and hands its object to the scene, which owns it from then on; the
    // returned pointer lasts until that object is destroyed.
    Rigidbody* Body(Vec2 at, float radius = 0.1f, RigidbodyType type = RigidbodyType::Dynamic,
                    int layer = 0) {
        auto owned = std::make_unique<Object>("body", nullptr);
        owned->SetLayer(layer);
        owned->SetPosition(Vec3{at, 0.0f});
        auto* body = owned->AddComponent<Rigidbody>();
        body->bodyType = type;
        // The mass must stay 1 whatever the collider's size, or velocity over time would no longer
        // equal the force.
        body->useAutoMass = false;
        body->mass = 1.0f;
        owned->AddComponent<CircleCollider>()->radius = radius;
        scene.Adopt(std::move(owned));
        return body;
    }
    // Velocity gained in one step.
    Vec2 After(Rigidbody* body) {
        world.Step(Time::kFixedDeltaTime);
        return body->velocity() * (1.0f / Time::kFixedDeltaTime);
    }

    // The order of these members matters: the scene comes from the engine and the world from the
    // scene.
    Engine engine;
    Scene& scene = engine.CreateScene("Home", true);
    PhysicsWorld& world = *scene.physics();
};

TEST_F(ExplosionForceTest, TheOutwardPushFallsLinearlyToNothingAtTheRim) {
    struct Case {
        float distance;
        float share;
    };
    // The share is 1 - distance / 5, so a distance of 1 gives 0.8 and a push of 80. The centre is
    // the exception: there is no outward direction there, so the push is 0.
    for (Case c : {Case{0.0f, 0.0f}, Case{2.5f, 0.5f}, Case{1.0f, 0.8f}, Case{5.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        Rigidbody* body = Body({c.distance, 0.0f});
        ExplosionForce::AddExplosionForce(*body, 100.0f, Vec3{}, 5.0f, 0.0f);
        Vec2 push = After(body);
        EXPECT_NEAR(push.x, 100.0f * c.share, 0.05f);
        EXPECT_NEAR(push.y, 0.0f, 1e-3f) << "no uplift with upliftModifer 0";
        scene.DestroyImmediate(body->object());
    }
}

TEST_F(ExplosionForceTest, TheUpliftIsTheSameForEveryBodyReached) {
    // Distance 0 is included because the outward push vanishes there while the uplift must not.
    for (float distance : {0.0f, 1.0f, 4.0f}) {
        Rigidbody* body = Body({distance, 0.0f});
        ExplosionForce::AddExplosionForce(*body, 100.0f, Vec3{}, 5.0f, 2.5f);
        EXPECT_NEAR(After(body).y, 50.0f, 0.05f) << distance;
        scene.DestroyImmediate(body->object());
    }
}

TEST_F(ExplosionForceTest, ABodyOutsideWhoseColliderReachesInIsPulledTowardsTheCentre) {
    // The centre lies outside the radius of 5, but the collider reaches in to 4.5. The share
    // becomes 1 - 5.5 / 5 = -0.1, a force of -10, which points back to the centre.
    Rigidbody* reaching = Body({5.5f, 0.0f}, 1.0f);
    // Its nearest edge is at 7.5, outside the radius.
    Rigidbody* beyond = Body({0.0f, 8.0f}, 0.5f);
    Rigidbody* fixed = Body({-1.0f, 0.0f}, 0.5f, RigidbodyType::Kinematic);
    ExplosionForce::Explosion(world, Vec3{}, 5.0f, 100.0f, kAllLayers, 0.0f);
    world.Step(Time::kFixedDeltaTime);
    EXPECT_NEAR(reaching->velocity().x / Time::kFixedDeltaTime, 100.0f * (1.0f - 5.5f / 5.0f), 0.05f);
    EXPECT_EQ(beyond->velocity(), Vec2{}) << "out of reach";
    EXPECT_EQ(fixed->velocity(), Vec2{}) << "only dynamic bodies are pushed";
}

TEST_F(ExplosionForceTest, TheLayerMaskChoosesWhatIsPushedAndDepthCountsAsDistance) {
    Rigidbody* masked = Body({1.0f, 0.0f}, 0.1f, RigidbodyType::Dynamic, 3);
    Rigidbody* deep = Body({0.0f, 1.0f});
    ExplosionForceData data;
    data.position = Vec3{0.0f, 0.0f, 3.0f};
    data.radius = 5.0f;
    data.force = 100.0f;
    // Clears the bit of layer 3, the layer of the first body, which is otherwise well within
    // reach.
    data.layerMask = kAllLayers & ~(1u << 3);
    ExplosionForce::Explosion(world, data);
    world.Step(Time::kFixedDeltaTime);
    EXPECT_EQ(masked->velocity(), Vec2{});
    // d = (0, 1, -3): |d| = √10, only the planar part of the direction pushes.
    float dist = std::sqrt(10.0f);
    // The distance of about 3.16 includes the depth and leaves a share of about 0.37; the planar
    // part of the direction is about 0.32, so the expected push is about 11.6.
    EXPECT_NEAR(deep->velocity().y / Time::kFixedDeltaTime, (1.0f / dist) * 100.0f * (1.0f - dist / 5.0f),
                0.05f);
}

}  // namespace
}  // namespace qv
