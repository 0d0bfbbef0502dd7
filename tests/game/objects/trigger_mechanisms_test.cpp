// The trigger-driven mechanisms in a headless Home scene, entered by test bodies tagged like the bike.
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/shape_renderer.h"
#include "game/objects/object_trigger_move.h"
#include "game/objects/object_trigger_rotation.h"
#include "game/objects/trigger_active_physic.h"
#include "game/objects/trigger_and_disable.h"
#include "objects_fixture.h"

namespace qv {
namespace {

// A trigger area at the origin wired to one piece of each kind: a body, a component, a collider, an object.
std::string SwitchPiece(const std::string& switcher) {
    // The switcher text goes in as a second component of Area, next to its trigger box. The ids
    // body, spin, wall and lamp are what the switcher's own lists refer to, so a renamed id has to
    // change in those lists too. The pieces stand 10 apart while the area reaches only 1 from the
    // origin, so an entrant near the origin meets the area and none of the switched pieces.
    return R"({"version": 1, "name": "Mechanism", "children": [
        {"name": "Area", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2]},
            )" +
           switcher + R"(]},
        {"name": "Drop", "position": [10, 0], "components": [
            {"type": "Rigidbody", "id": "body", "bodyType": 1}, {"type": "RotateZ", "id": "spin", "speed": 10}]},
        {"name": "Wall", "position": [20, 0], "components": [{"type": "BoxCollider", "id": "wall"}]},
        {"name": "Lamp", "id": "lamp", "position": [30, 0]}]})";
}
// A fragment without braces, to be spliced behind a comma into the switcher's JSON object.
constexpr const char* FULL_SET =
    R"("rigidbodys": ["body"], "activeComponents": ["spin"], "collider2Ds": ["wall"], "objects": ["lamp"])";

// Builds and entrants share one Home scene within a test, so the tests that loop over cases
// destroy their objects before the next pass.
class TriggerMechanismsTest : public ObjectsFixture {
  protected:
    // The state of each switched piece, "1111" when all are on.
    std::string SetState(Object* mechanism) {
        auto* drop = mechanism->FindChild("Drop");
        std::string s;
        // The digits stand for body, spinner, wall and lamp in that order, so "1011" would mean
        // that only the spinner is off.
        s += drop->GetComponent<Rigidbody>()->simulated ? '1' : '0';
        // The spinner is found by its place: RotateZ has to stay the last component of Drop in
        // SwitchPiece.
        s += drop->components().back()->enabled() ? '1' : '0';
        s += mechanism->FindChild("Wall")->GetComponent<BoxCollider>()->enabled() ? '1' : '0';
        s += mechanism->FindChild("Lamp")->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(TriggerMechanismsTest, TriggerActivePhysicWaitsInTheOppositeStateAndReappliesItOnEveryEnabling) {
    for (bool onTrigger : {true, false}) {
        SCOPED_TRACE(onTrigger ? "isActiveOnTrigger" : "deactivate on trigger");
        // With isActiveOnTrigger the set waits at "0000" and fires to "1111"; without it the two
        // are swapped.
        const std::string waiting = onTrigger ? "0000" : "1111", fired = onTrigger ? "1111" : "0000";
        Object* m = Build(SwitchPiece(R"({"type": "TriggerActivePhysic", "isActiveOnTrigger": )" +
                                      std::string(onTrigger ? "true" : "false") + ", " + FULL_SET + "}"));
        ASSERT_TRUE(m);
        engine->RunFrames(2);
        EXPECT_EQ(SetState(m), waiting);

        // Only the exact tag counts.
        Object* motor = Entrant("Motor");
        // Differs from the right tag only in the case of its first letter.
        Object* lower = Entrant("player");
        Enter(motor, {0, 0});
        Enter(lower, {0.5f, 0});
        engine->RunFrames(4);
        EXPECT_EQ(SetState(m), waiting);

        // The two wrong entrants are still inside, so the change can only come from this third
        // entry.
        Object* player = Entrant("Player");
        Enter(player, {-0.5f, 0});
        engine->RunFrames(2);
        EXPECT_EQ(SetState(m), fired) << "at once, without a wait";

        // Leaving changes nothing; a fresh enabling puts the set back even though it fired.
        for (Object* e : {motor, lower, player}) Enter(e, {-50, 50});
        engine->RunFrames(4);
        EXPECT_EQ(SetState(m), fired);
        Object* area = m->FindChild("Area");
        area->SetActive(false);
        area->SetActive(true);
        // Read with no frame run since SetActive(true), so the waiting state has to be applied
        // during the enabling itself.
        EXPECT_EQ(SetState(m), waiting);
        // All entrants are far away by now, so nothing fires the set again during these frames.
        engine->RunFrames(4);
        EXPECT_EQ(SetState(m), waiting);
        for (Object* o : {m, motor, lower, player}) home.Destroy(*o);
        engine->RunFrames(1);
    }
}

// One delayed switcher: the tag that starts it, the JSON key of its wait, which differs between
// types, and the lamp's state before and after. The rigidbody is expected to end in the same state
// as the lamp.
struct DelayedCase {
    const char* type;
    const char* entrantTag;
    const char* timeKey;
    bool lampStartsActive;
    bool lampAfter;
};

TEST_F(TriggerMechanismsTest, DelayedSwitchersSwitchTheirSetWhenTheGameTimeWaitEnds) {
    const DelayedCase cases[] = {
        {"TriggerDeactive", "Player", "waitTime", true, false},
        {"OlympicActive", "Motor", "delay", false, true},
        {"OlympicDeactive", "Motor", "delay", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Object* m = Build(SwitchPiece(std::string(R"({"type": ")") + c.type + R"(", ")" + c.timeKey +
                                      R"(": 1.0, "rigidbodys": ["body"], "objects": ["lamp"]})"));
        ASSERT_TRUE(m);
        Object* lamp = m->FindChild("Lamp");
        // The lamp starts opposite to what the switcher will set, otherwise the switch could not
        // be seen.
        lamp->SetActive(c.lampStartsActive);
        // Takes the other of the two tags, so each type is shown the entrant that another type
        // answers to.
        Object* wrong = Entrant(std::string(c.entrantTag) == "Player" ? "Motor" : "Player");
        Enter(wrong, {0, 0});
        engine->RunFrames(2);
        Object* entrant = Entrant(c.entrantTag);
        Enter(entrant, {0.3f, 0});
        engine->RunFrames(1);
        // The game's pause holds the wait.
        engine->time().timeScale = 0.0f;
        // Eighty frames at time scale 0 add nothing to game time. A wait counted in frames or real
        // time would run on here and fail the check that follows.
        engine->RunFrames(80);
        engine->time().timeScale = 1.0f;
        // The two checks bracket the 1.0 s wait: about 0.9 s of game time has passed at the first
        // and 1.1 s at the second.
        RunSeconds(0.9);
        EXPECT_EQ(lamp->activeSelf(), c.lampStartsActive) << "not before the wait ends";
        RunSeconds(0.2);
        EXPECT_EQ(lamp->activeSelf(), c.lampAfter);
        EXPECT_EQ(m->FindChild("Drop")->GetComponent<Rigidbody>()->simulated, c.lampAfter);
        for (Object* o : {m, wrong, entrant}) home.Destroy(*o);
        engine->RunFrames(1);
    }
}

// Counted from the first entry, the waits end at 1.0 s and 1.5 s. The lamp is looked at around
// 1.05 (off, then put back), 1.15 (still on), 1.65 (off, then put back) and 4.65 (still on). A
// second entry that restarted the first wait would fail at 1.05, and one that was ignored would
// fail at 1.65.
TEST_F(TriggerMechanismsTest, OlympicDeactiveEnteredTwiceSwitchesOffAtTheEndOfEachWait) {
    Object* m = Build(SwitchPiece(R"({"type": "OlympicDeactive", "delay": 1.0, "objects": ["lamp"]})"));
    ASSERT_TRUE(m);
    Object* lamp = m->FindChild("Lamp");
    Object* first = Entrant("Motor");
    Object* second = Entrant("Motor");
    engine->RunFrames(1);
    Enter(first, {0, 0});
    RunSeconds(0.5);
    Enter(second, {0.5f, 0});
    RunSeconds(0.55);
    EXPECT_FALSE(lamp->activeSelf()) << "the first wait ended";
    // Put back by hand, the lamp goes again when the second wait ends, and never after.
    lamp->SetActive(true);
    RunSeconds(0.1);
    EXPECT_TRUE(lamp->activeSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(lamp->activeSelf()) << "the second wait ended";
    lamp->SetActive(true);
    RunSeconds(3.0);
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(TriggerMechanismsTest, DeactivatingADelayedSwitcherCancelsItsWait) {
    Object* m = Build(SwitchPiece(R"({"type": "OlympicDeactive", "delay": 1.0, "objects": ["lamp"]})"));
    ASSERT_TRUE(m);
    Object* motor = Entrant("Motor");
    engine->RunFrames(1);
    Enter(motor, {0, 0});
    RunSeconds(0.5);
    // The bike leaves before the area is switched off and on; left inside, it could count as a new
    // entry and start another wait.
    Enter(motor, {-50, 50});
    Object* area = m->FindChild("Area");
    area->SetActive(false);
    area->SetActive(true);
    // Only 0.5 s of the wait was left, so 2 s is ample for an uncancelled one to show.
    RunSeconds(2.0);
    EXPECT_TRUE(m->FindChild("Lamp")->activeSelf());
}

// A plank with its art on the object and on a child, vanishing when the rider touches it.
std::string VanishingPlank(float timeToDisable) {
    // The two children test how renderers are gathered: Nail is active and half transparent,
    // Hidden is inactive and must be left out. TriggerAndDisable sits on the plank itself, so the
    // plank is what vanishes.
    return R"({"version": 1, "name": "Plank", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 1]},
        {"type": "ShapeRenderer", "shapes": [{"kind": "roundedRect", "size": [2, 0.4]}]},
        {"type": "TriggerAndDisable", "TriggerWithWho": "Player", "timeToDisable": )" +
           std::to_string(timeToDisable) + R"(}],
        "children": [{"name": "Nail", "components": [{"type": "ShapeRenderer", "color": "#ff000080"}]},
                     {"name": "Hidden", "active": false, "components": [{"type": "ShapeRenderer"}]}]})";
}

TEST_F(TriggerMechanismsTest, TriggerAndDisableWithNoTimeVanishesTheFrameAfterItsFadeStartsStillOpaque) {
    Object* plank = Build(VanishingPlank(0.0f));
    ASSERT_TRUE(plank);
    auto* fade = plank->GetComponent<TriggerAndDisable>();
    engine->RunFrames(1);
    // The order matters as well as the count, since the fade goes through this list: the plank's
    // own renderer first, then Nail's.
    ASSERT_EQ(fade->renderers().size(), 2u) << "the object's art and its active child's";
    EXPECT_EQ(fade->renderers()[0].Get(), plank->GetComponent<ShapeRenderer>());

    Object* rider = Entrant("Player");
    Enter(rider, {0, 0});
    auto* area = plank->GetComponent<BoxCollider>();
    // Stops at the first frame that finds the area off, which makes the single frames counted
    // below exact.
    RunUntil([&] { return !area->enabled(); }, 1.0);
    ASSERT_FALSE(area->enabled()) << "the trigger area goes off on the entry";
    EXPECT_TRUE(plank->activeSelf());
    engine->RunFrames(1);  // the fade starts
    EXPECT_TRUE(plank->activeSelf());
    engine->RunFrames(1);
    EXPECT_FALSE(plank->activeSelf());
    EXPECT_FLOAT_EQ(fade->renderers()[0]->color.a, 1.0f);
    // Nail's colour ends in 80 hex, which is 128, so 128/255 is its own alpha, still untouched.
    EXPECT_FLOAT_EQ(fade->renderers()[1]->color.a, 128 / 255.0f) << "the second renderer was not reached yet";
}

TEST_F(TriggerMechanismsTest, TriggerAndDisableFadesRendererByRendererInTwentyOnePasses) {
    Object* plank = Build(VanishingPlank(5.0f));
    ASSERT_TRUE(plank);
    auto* fade = plank->GetComponent<TriggerAndDisable>();
    Object* rider = Entrant("Player");
    engine->RunFrames(1);
    Enter(rider, {0, 0});
    auto first = fade->renderers()[0], second = fade->renderers()[1];
    // With two renderers at 0.05 s each, a pass takes 0.1 s. The first pass leaves the first
    // renderer at 1, so its first visible drop marks the second pass, and the fade began 0.1 s
    // earlier.
    const double start =
        RunUntil([&] { return first->color.a < 1.0f; }, 2.0) - 0.1;  // the second pass begins
    std::vector<float> seen{1.0f, first->color.a};
    double secondDone = 0;
    // Watches for 4 s, longer than the fade needs and short of the 5 s after which the plank goes.
    while (engine->time().time < start + 4.0) {
        engine->RunFrames(1);
        // Only changes are kept, so the list holds one entry per alpha value: 1, 0.95, 0.9 and so
        // on down to 0, which makes 21, with 0.5 at index 10.
        if (first->color.a != seen.back()) seen.push_back(first->color.a);
        if (secondDone == 0 && second->color.a <= 0.0f) secondDone = engine->time().time;
    }
    ASSERT_EQ(seen.size(), 21u);
    EXPECT_NEAR(seen[10], 0.5f, 1e-5f);
    EXPECT_LE(seen.back(), 0.0f);
    // Repeated float steps of 0.05 need not end on exactly 0, so a tiny negative alpha is
    // accepted.
    EXPECT_GT(seen.back(), -1e-5f);
    // Twenty full passes of 0.1 s, then 0.05 s for the first renderer's turn in the last pass:
    // 2.05 s.
    EXPECT_NEAR(secondDone - start, 20 * 2 * 0.05 + 0.05, 0.03) << "renderers change one after another";
    EXPECT_TRUE(plank->activeSelf());
    // Brings the time since the fade began from 4.0 to about 5.1 s, just past timeToDisable.
    RunSeconds(1.1);
    EXPECT_FALSE(plank->activeSelf()) << "gone timeToDisable after the fade began";
}

TEST_F(TriggerMechanismsTest, ObjectTriggerMoveLandsExactlyOnItsTargetAndFollowsIt) {
    struct Case {
        float targetX;
        double seconds;  // at speed 5
    };
    // The near target is the overshoot case: at speed 5 a fiftieth of a second covers 0.1, twice
    // the distance to go. The far one needs 3 / 5 = 0.6 s of steady movement.
    for (Case c : {Case{0.05f, 0.02}, Case{3.0f, 0.6}}) {
        SCOPED_TRACE(c.targetX);
        Object* piece = Build(R"({"version": 1, "name": "Glider", "children": [
            {"name": "Body", "position": [0, 1], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [1, 1]},
                {"type": "ObjectTriggerMove", "TriggerWithWho": "Motor", "moveToThis": "target", "speedMove": 5}]},
            {"name": "Target", "id": "target", "position": [)" +
                              std::to_string(c.targetX) + R"(, 1]}]})");
        ASSERT_TRUE(piece);
        Object* body = piece->FindChild("Body");
        Object* target = piece->FindChild("Target");
        engine->RunFrames(10);
        EXPECT_EQ(body->position(), Vec3(0, 1, 0)) << "still until the entry";
        Object* bike = Entrant("Motor");
        Enter(bike, {0, 1});
        // Timing starts once the piece is moving, so the delay until the entry is noticed does not
        // eat into it.
        RunUntil([&] { return body->GetComponent<ObjectTriggerMove>()->isMoving; }, 1.0);
        RunSeconds(c.seconds + 0.1);
        EXPECT_EQ(body->position(), target->position()) << "exactly, no overshoot";
        RunSeconds(0.5);
        EXPECT_EQ(body->position(), target->position());
        // One unit up at speed 5 takes 0.2 s, within the 0.3 s allowed.
        target->SetPosition({c.targetX, 2.0f, 0.0f});
        RunSeconds(0.3);
        EXPECT_EQ(body->position(), target->position()) << "it keeps following";
        home.Destroy(*piece);
        home.Destroy(*bike);
        engine->RunFrames(1);
    }
}

TEST_F(TriggerMechanismsTest, ObjectTriggerRotationTurnsByItsSpeedEveryPhysicsStepAtAnyFrameRate) {
    // One rate below the 50 physics steps a second, one at half of them and one above. Turning
    // once per frame instead would give about 80, 50 and 120 degrees in a second, not 100.
    for (int fps : {40, 25, 60}) {
        SCOPED_TRACE(fps);
        engine->time().targetFrameRate = fps;
        Object* mill = Build(R"({"version": 1, "name": "Mill", "components": [
            {"type": "Rigidbody", "id": "body", "bodyType": 1},
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1]},
            {"type": "ObjectTriggerRotation", "TriggerWithWho": "Player", "speed": 2, "rbObject": "body"}]})");
        ASSERT_TRUE(mill);
        auto* body = mill->GetComponent<Rigidbody>();
        engine->RunFrames(5);
        EXPECT_EQ(body->rotation(), 0.0f);
        Object* rider = Entrant("Player");
        Enter(rider, {0, 0});
        RunUntil([&] { return mill->GetComponent<ObjectTriggerRotation>()->xoay; }, 1.0);
        // Angle and step count are taken at the same moment, so their later differences cover the
        // same steps.
        const float startAngle = body->rotation();
        const uint64_t startSteps = physicsSteps();
        RunSeconds(1.0);
        EXPECT_NEAR(body->rotation() - startAngle, 2.0f * static_cast<float>(physicsSteps() - startSteps),
                    1e-3f);
        // The first check ties the angle to the steps taken, this one to time: 2 degrees times 50
        // steps, give or take two steps, because a second of whole frames need not hold exactly
        // 50.
        EXPECT_NEAR(body->rotation() - startAngle, 100.0f, 2.0f * 2) << "50 steps a second";
        home.Destroy(*mill);
        home.Destroy(*rider);
        engine->RunFrames(1);
    }
}

}  // namespace
}  // namespace qv
