/*
 * Sets off explosive crates and measures what the blast does to the bodies around them. Crate and
 * Target build a bare crate and a 1 kg body, and Blow lights the fuse directly, so the force tests
 * need no rider. The other tests light it by contact, one with a bare crate and one with the crate
 * segment from the data folder. The shakeCount kept by the base fixture tells how many blasts went
 * off.
 */
#include "game/objects/tnt_script.h"

#include <gtest/gtest.h>

#include "game/objects/smart_pool.h"
#include "segment_fixture.h"

namespace qv::test {
namespace {

class TNTScriptTest : public SegmentFixture {
  protected:
    TNTScriptTest() { SmartPool::ResetForTests(); }
    // The engine goes first, so the scene's objects are torn down before the pool's shared state
    // is reset; home must not be used after that.
    ~TNTScriptTest() override {
        engine.reset();
        SmartPool::ResetForTests();
    }

    // A static crate at the origin with a trigger area around it.
    TNTScript* Crate(float force, float radius, float uplift, float fuse = 0.1f) {
        auto o = Loose("crate", {0, 0});
        o->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Static;
        Area(*o, {1, 1});
        auto* tnt = o->AddComponent<TNTScript>();
        tnt->force = force;
        tnt->radius = radius;
        tnt->upliftModifer = uplift;
        tnt->waitTime = fuse;
        tnt->triggerWithWho = "Wheel";
        Enter(std::move(o));
        return tnt;
    }
    // A weightless, resting body of known mass.
    Rigidbody* Target(Vec2 at, float radius = 0.2f) {
        Object* o = Body("target", at, RigidbodyType::Dynamic, radius);
        auto* rb = o->GetComponent<Rigidbody>();
        // With no gravity and a mass of 1 kg, the velocity read afterwards comes from the blast
        // alone and equals its impulse.
        rb->SetGravityScale(0.0f);
        rb->SetMass(1.0f);
        return rb;
    }
    // Lights the fuse by hand and runs past the blast and its physics step.
    void Blow(TNTScript& tnt) {
        tnt.doExplosion(tnt.object().local().position);
        RunSeconds(tnt.waitTime + 0.1f);
    }
};

TEST_F(TNTScriptTest, ACrateTouchedTwiceExplodesOnce) {
    TNTScript* tnt = Crate(50, 5, 5, 0.3f);
    Rider("Player", {-3, 0}, {10, 0});  // not the crate's entrant
    // At 10 m/s the player gets from x = -3 to x = 1, right through the area, which reaches 0.5 m
    // either side of the crate.
    RunSeconds(0.4f);
    EXPECT_FALSE(tnt->fuseLit());
    Object* wheel = Rider("Wheel", {-3, 3}, {0, 0});
    auto* rb = wheel->GetComponent<Rigidbody>();
    rb->SetPosition({0, 0});
    engine->RunFrames(2);
    EXPECT_TRUE(tnt->fuseLit());
    // Leaves and enters again within about 0.1 s, while the 0.3 s fuse is still burning, so a
    // second fuse could be lit if the crate allowed it.
    rb->SetPosition({-3, 3});
    engine->RunFrames(2);
    rb->SetPosition({0, 0});
    RunSeconds(1.0f);
    EXPECT_EQ(shakeCount, 1);
    EXPECT_FALSE(tnt->object().activeSelf());
}

TEST_F(TNTScriptTest, TheBlastFallsLinearlyToTheRimAndLiftsEveryBodyAlike) {
    // Force 100 N for one 0.02 s step on 1 kg: 2 m/s at full strength.
    struct Case {
        const char* what;
        float distance;  // m to the right of the crate
        float uplift;    // the crate's upliftModifer, radius 5
        Vec2 dv;         // m/s
    } cases[] = {
        {"half the radius", 2.5f, 5.0f, {1.0f, 0.0f}}, {"at the rim", 5.0f, 5.0f, {0.0f, 0.0f}},
        {"near the centre", 0.5f, 5.0f, {1.8f, 0.0f}}, {"half uplift", 2.5f, 2.5f, {1.0f, 1.0f}},
        {"no uplift at 0", 2.5f, 0.0f, {1.0f, 0.0f}},  {"outside, reaching in", 5.5f, 5.0f, {-0.2f, 0.0f}},
    };
    for (const auto& c : cases) {
        TNTScript* tnt = Crate(100, 5, c.uplift);
        // The 0.6 m radius matters for the case at 5.5 m: the body's edge reaches in to 4.9 m, so
        // the blast still finds it.
        Rigidbody* target = Target({c.distance, 0}, 0.6f);
        Blow(*tnt);
        EXPECT_NEAR(target->velocity().x, c.dv.x, 0.02f) << c.what;
        EXPECT_NEAR(target->velocity().y, c.dv.y, 0.02f) << c.what;
        // Both go before the next case, or its blast would also act on this target.
        home.DestroyImmediate(tnt->object());
        home.DestroyImmediate(target->object());
    }
}

TEST_F(TNTScriptTest, ABodyAtTheCentreGetsOnlyTheUpliftAndStaticBodiesAreLeftAlone) {
    TNTScript* tnt = Crate(100, 5, 2.5f);
    // At zero distance there is no direction to push in, so only the lift of 2 × (1 - 2.5 / 5) = 1
    // m/s remains.
    Rigidbody* centre = Target({0, 0});
    // At 2 m a dynamic body of 1 kg would get 1.2 m/s sideways, so a velocity of zero shows that
    // this type is left out.
    Object* wall = Body("wall", {2, 0}, RigidbodyType::Kinematic);
    Blow(*tnt);
    EXPECT_NEAR(centre->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre->velocity().y, 1.0f, 0.02f);
    EXPECT_EQ(wall->GetComponent<Rigidbody>()->velocity(), Vec2(0, 0));
}

TEST_F(TNTScriptTest, TheCrateSegmentBlowsTheRiderOffWithAnEffectFromThePool) {
    ASSERT_TRUE(Segment("TNT Crate"));
    // The pool has to be in the scene before the blast, which takes its effect from there.
    home.CreateObject("SmartPool")->AddComponent<SmartPool>();
    auto* tnt = home.FindComponent<TNTScript>();
    ASSERT_TRUE(tnt);
    // A wheel rolling along the ground into the crate.
    auto o = Loose("wheel", {2, 0.4f});
    o->SetTag("Wheel");
    auto* rb = o->AddComponent<Rigidbody>();
    rb->initialVelocity = {6, 0};
    o->AddComponent<CircleCollider>()->radius = 0.35f;
    Object* wheel = Enter(std::move(o));
    for (int i = 0; i < 3 * FPS && tnt->object().activeSelf(); ++i) engine->RunFrames(1);
    ASSERT_FALSE(tnt->object().activeSelf()) << "the wheel stopped at x = " << wheel->position().x;
    // The crate switches off in the frame of the blast; the force shows in the velocity only after
    // a physics step.
    engine->RunFrames(2);
    EXPECT_EQ(shakeCount, 1);
    EXPECT_LT(rb->velocity().x, 0.0f) << "thrown back";
    EXPECT_GT(rb->velocity().y, 2.0f) << "and up";
    EXPECT_TRUE(home.Find("SmartPool/TNT Explosion_pool/TNT Explosion_00"));
}

}  // namespace
}  // namespace qv::test
