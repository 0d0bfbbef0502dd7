/*
 * Sends tagged riders into trigger areas and checks how props break, switch off, come loose or
 * kill. A test builds its area detached, sets the component's fields and hands it to the scene
 * with Enter; the riders then move in by their own velocity, and some are set back by hand to
 * enter again. Where the entrant matters, a wrong tag goes first, so that a later change can be
 * put down to the right one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/objects/ball_map3_script.h"
#include "game/objects/box_on_water.h"
#include "game/objects/broken_wood.h"
#include "game/objects/circle_puzzle.h"
#include "game/objects/tank_script.h"
#include "game/objects/wood_move_up_map9.h"
#include "game/objects/wood_script.h"
#include "game/objects/xe_map9.h"
#include "game/objects/xich_du_script.h"
#include "trap_fixture.h"

namespace qv::test {
namespace {

class PropsTest : public TrapFixture {
  protected:
    // A plank at x = 5 with `pieces` kinematic boxes hanging in the air just under the riders' path.
    BrokenWood* Plank(int pieces) {
        // Three pieces sit at local x = -0.6, 0 and 0.6; being 0.5 wide, they leave gaps of 0.1
        // and do not touch. Their tops are at y = -0.5. Each body is also listed in listRigidbody,
        // which the component works from, so a count of 0 gives it an empty list. The returned
        // pointer is valid only as long as the plank exists.
        auto o = Loose("plank", {5, 0});
        Area(*o, {2, 1});
        auto* wood = o->AddComponent<BrokenWood>();
        for (int i = 0; i < pieces; ++i) {
            auto piece = std::make_unique<Object>("piece", nullptr);
            piece->SetLocalPosition({-0.6f + 0.6f * i, -0.6f, 0.0f});
            auto* rb = piece->AddComponent<Rigidbody>();
            rb->bodyType = RigidbodyType::Kinematic;
            piece->AddComponent<BoxCollider>()->size = {0.5f, 0.2f};
            wood->listRigidbody.push_back(rb->refAs<Rigidbody>());
            o->AddChild(std::move(piece));
        }
        Enter(std::move(o));
        return wood;
    }
    // Runs frames until the object's first trigger entry has been delivered (at most a second).
    void UntilInside(Object& rider, float x) {
        // Goes by position alone, so the caller has to pick an x at which the entry has happened,
        // such as 4.2 for an area centred on 5. It gives up quietly after FPS frames.
        for (int i = 0; i < FPS && rider.position().x < x; ++i) engine->RunFrames(1);
    }
};

TEST_F(PropsTest, BrokenWoodDropsItsThreePiecesAndIsGoneHalfASecondLater) {
    BrokenWood* wood = Plank(3);
    // The Ref turns false once the plank is removed, so it can be tested after `wood` may no
    // longer be used.
    Ref<Object> plank = wood->object().ref();
    Object* rider = Rider("Player", {2, 0}, {10, 0});
    UntilInside(*rider, 4.2f);
    engine->RunFrames(1);
    ASSERT_TRUE(plank);
    for (auto& piece : wood->listRigidbody) EXPECT_EQ(piece->bodyType, RigidbodyType::Dynamic);
    const double broke = engine->time().time;

    // Back out and in again before the removal: new waits, the first one still decides.
    rider->GetComponent<Rigidbody>()->SetPosition({2, 0});
    // Two frames outside let the exit register; without them the jump back would not be a new
    // entry.
    engine->RunFrames(2);
    rider->GetComponent<Rigidbody>()->SetPosition({5, 0});
    engine->RunFrames(2);
    ASSERT_TRUE(plank);
    while (plank && engine->time().time < broke + 1.0) engine->RunFrames(1);
    EXPECT_FALSE(plank);
    EXPECT_NEAR(engine->time().time - broke, 0.5, 0.05) << "removed by the first wait";
}

TEST_F(PropsTest, BrokenWoodWithoutPiecesIgnoresTheRider) {
    BrokenWood* wood = Plank(0);
    Ref<Object> plank = wood->object().ref();
    Rider("Player", {2, 0}, {10, 0});
    RunSeconds(2.0f);
    EXPECT_TRUE(plank);
    EXPECT_TRUE(plank->activeSelf());
}

TEST_F(PropsTest, WoodScriptSwitchesItselfOffAfterItsDelayForTheRightEntrantOnly) {
    auto o = Loose("wood", {5, 0});
    Area(*o);
    auto* script = o->AddComponent<WoodScript>();
    script->triggerWithWho = "Wheel";
    script->timeToDisable = 0.3f;
    Object* wood = Enter(std::move(o));
    Rider("Player", {2, 0}, {10, 0});
    RunSeconds(1.0f);
    EXPECT_TRUE(wood->activeSelf());
    Object* wheel = Rider("Wheel", {2, 0}, {10, 0});
    UntilInside(*wheel, 4.2f);
    // The two waits bracket the 0.3 s delay: the wood is still on about 0.2 s after the wheel got
    // in and off at about 0.4 s.
    RunSeconds(0.2f);
    EXPECT_TRUE(wood->activeSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(wood->activeSelf());
}

// Held props that a given entrant releases: a wrong entrant first, then the right one.
TEST_F(PropsTest, HeldPropsAreReleasedOnlyByTheirEntrant) {
    struct Case {
        const char* name;
        const char* tag;
        // Stores the held prop in the component under test, as a body or as an object depending on
        // the field's type.
        std::function<void(Object& area, Rigidbody& held)> setUp;
    } cases[] = {
        {"TankScript", "Motor",
         [](Object& a, Rigidbody& h) { a.AddComponent<TankScript>()->tank = h.refAs<Rigidbody>(); }},
        {"BallMap3Script", "Motor",
         [](Object& a, Rigidbody& h) { a.AddComponent<BallMap3Script>()->rope = h.refAs<Rigidbody>(); }},
        {"XichDuScript", "Wheel",
         [](Object& a, Rigidbody& h) {
             auto* s = a.AddComponent<XichDuScript>();
             s->day1 = h.refAs<Rigidbody>();
             s->whoTrigger = "Wheel";
         }},
        {"WoodMoveUpMap9", "Player",
         [](Object& a, Rigidbody& h) { a.AddComponent<WoodMoveUpMap9>()->wood = h.object().ref(); }},
        {"XeMap9", "Player",
         [](Object& a, Rigidbody& h) { a.AddComponent<XeMap9>()->xe = h.object().ref(); }},
    };
    float y = 0;
    for (const auto& c : cases) {
        // Gives each case its own lane, at y = 10, 20 and so on up to 50. Released props fall
        // towards lanes that are already done, so they stay clear of the areas still to be tested.
        y += 10;
        Object* held = Body(std::string("held ") + c.name, {5, y + 3}, RigidbodyType::Kinematic);
        auto area = Loose(c.name, {5, y});
        Area(*area);
        c.setUp(*area, *held->GetComponent<Rigidbody>());
        Enter(std::move(area));
        // The wrong entrant must differ from the case's tag, so the \"Player\" cases get
        // \"Untagged\". In one second at 10 m/s it runs from x = 2 to about 12, right through the
        // area at 5.
        Rider(std::string(c.tag) == "Player" ? "Untagged" : "Player", {2, y}, {10, 0});
        RunSeconds(1.0f);
        EXPECT_EQ(held->GetComponent<Rigidbody>()->bodyType, RigidbodyType::Kinematic) << c.name;
        Rider(c.tag, {2, y}, {10, 0});
        RunSeconds(1.0f);
        EXPECT_EQ(held->GetComponent<Rigidbody>()->bodyType, RigidbodyType::Dynamic) << c.name;
        EXPECT_LT(held->position().y, y + 3) << c.name << " falls once released";
    }
}

TEST_F(PropsTest, XichDuSwitchesOffItsTriggerSoItHappensOnce) {
    Object* held = Body("swing", {5, 3}, RigidbodyType::Kinematic);
    auto area = Loose("area", {5, 0});
    Area(*area);
    auto* swing = area->AddComponent<XichDuScript>();
    swing->day1 = held->GetComponent<Rigidbody>()->refAs<Rigidbody>();
    swing->whoTrigger = "Player";
    Object* a = Enter(std::move(area));
    Rider("Player", {2, 0}, {10, 0});
    RunSeconds(1.0f);
    EXPECT_FALSE(a->GetComponent<BoxCollider>()->enabled());
}

TEST_F(PropsTest, ReleasesSetTheirPushes) {
    // XeMap9 at 3 m/s leaves at 3 m/s to the right; WoodMoveUpMap9 is shoved up for one step.
    Object* cart = Body("cart", {5, 3}, RigidbodyType::Kinematic);
    // Without gravity the velocity read later is the release push alone.
    cart->GetComponent<Rigidbody>()->SetGravityScale(0.0f);
    auto area = Loose("xe", {5, 0});
    Area(*area);
    auto* xe = area->AddComponent<XeMap9>();
    xe->xe = cart->ref();
    xe->speed = 3.0f;
    Enter(std::move(area));

    // The second area lies 10 m behind the first so that one rider sets off both in turn. At 10
    // m/s that stretch takes about the whole second UntilInside allows, so a larger distance would
    // need a longer wait.
    Object* plank = Body("plank", {15, 3}, RigidbodyType::Kinematic);
    auto* plankBody = plank->GetComponent<Rigidbody>();
    plankBody->SetGravityScale(0.0f);
    auto up = Loose("up", {15, 0});
    Area(*up);
    auto* wood = up->AddComponent<WoodMoveUpMap9>();
    wood->wood = plank->ref();
    wood->speed = 500.0f;
    Enter(std::move(up));

    Object* rider = Rider("Player", {2, 0}, {10, 0});
    UntilInside(*rider, 5.0f);
    EXPECT_NEAR(cart->GetComponent<Rigidbody>()->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(cart->GetComponent<Rigidbody>()->velocity().y, 0.0f, 1e-4f);
    UntilInside(*rider, 15.0f);
    engine->RunFrames(2);
    // 500 N for 0.02 s on the body's mass.
    EXPECT_NEAR(plankBody->velocity().y, 500.0f * 0.02f / plankBody->GetMass(), 1e-2f);
    EXPECT_NEAR(plankBody->velocity().x, 0.0f, 1e-4f);
}

TEST_F(PropsTest, CirclePuzzleReleasesItselfForTheRiderOnly) {
    auto o = Loose("puzzle", {5, 0});
    // The body that is released sits on the same object as the trigger area, so no reference has
    // to be set.
    auto* rb = o->AddComponent<Rigidbody>();
    rb->bodyType = RigidbodyType::Static;
    Area(*o);
    o->AddComponent<CirclePuzzle>();
    Enter(std::move(o));
    Rider("Wheel", {2, 0}, {10, 0});
    RunSeconds(1.0f);
    EXPECT_EQ(rb->bodyType, RigidbodyType::Static);
    Rider("Player", {2, 0.1f}, {10, 0});
    RunSeconds(0.5f);
    EXPECT_EQ(rb->bodyType, RigidbodyType::Dynamic);
}

TEST_F(PropsTest, WaterKillsTheRiderOnEveryEntryAndNobodyElse) {
    auto o = Loose("water", {5, 0});
    Area(*o, {2, 1});
    o->AddComponent<BoxOnWater>();
    Enter(std::move(o));
    Object* crate = Rider("Untagged", {2, 0}, {10, 0});
    Rider("Motor", {2, 2}, {0, -10});  // drops straight in
    RunSeconds(1.0f);
    // Makes sure the crate really crossed the water before the zero count is taken as proof that
    // it was ignored.
    ASSERT_GT(crate->position().x, 7.0f);
    EXPECT_EQ(trapCount, 0);
    Object* rider = Rider("Player", {2, 0}, {10, 0});
    UntilInside(*rider, 4.2f);
    engine->RunFrames(1);
    EXPECT_EQ(trapCount, 1);
    rider->GetComponent<Rigidbody>()->SetPosition({2, 0});
    engine->RunFrames(2);
    rider->GetComponent<Rigidbody>()->SetPosition({5, 0});
    engine->RunFrames(2);
    EXPECT_EQ(trapCount, 2);
}

}  // namespace
}  // namespace qv::test
