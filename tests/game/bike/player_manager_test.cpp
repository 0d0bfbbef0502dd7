/*
 * Puts a whole bike with its rider into the test world and checks what riding, crashing, winning
 * and respawning do to them. While riding, the simulator lives in a physics scene of its own and
 * keeps up with the frame through a double. A crash moves it to the home scene, switches off its
 * joints and the controller, and keeps a later win from playing the finishing rev. The tests cause
 * this with a trap block or a published event, then read the state back. The last test steers the
 * pose joints by hand, without stepping the world.
 */
#include "game/bike/player_manager.h"

#include "bike_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/joint.h"
#include "game/bike/bike_audio_control.h"
#include "game/bike/hinge_joint_data.h"
#include "game/bike/motor_position.h"
#include "game/bike/player_simulator.h"
#include "game/bike/target_joint_data.h"

namespace qv {
namespace {

constexpr int TRAP_LAYER = 12;

class PlayerManagerTest : public BikeFixture {
  public:
    PlayerManager& rider() { return *scenario.rider(); }
    PlayerSimulator& simulator() { return *rider().playerSimulator.Get(); }
    AudioSource& finish() { return *controller()->bikeAudio->finishEngine.Get(); }

    // A trap block over the whole bike: the frame's sensitive part and both rider sensors touch it in the
    // same step.
    void DropTrapOnTheBike() {
        // The block stays where the frame was at the moment of the call, so a rider respawned
        // there would touch it again.
        Object* trap = scenario.home().CreateObject("Trap");
        trap->SetLayer(TRAP_LAYER);
        trap->SetPosition(Vec3{frame()->position(), 0.0f});
        trap->AddComponent<BoxCollider>()->SetSize({4.0f, 4.0f});
    }
};

TEST_F(PlayerManagerTest, RidingTheRiderLivesInItsOwnSceneSteppedEightTimesPerStep) {
    Scene* own = scenario.engine().FindScene(PlayerSimulator::SCENE_NAME);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(&simulator().object().scene(), own);
    EXPECT_EQ(simulator().object().parent(), nullptr);
    // The difference counts, not the total, since the scene may have been stepped before.
    uint64_t before = own->physics()->stepCount();
    Step(5);
    EXPECT_EQ(own->physics()->stepCount() - before, 5u * PlayerSimulator::SUBSTEPS);
    for (auto& joint : simulator().joints) EXPECT_TRUE(joint->enabled());
    // The double keeps up with the real frame.
    frame()->SetAngularVelocity(90.0f);
    // Ten steps of 0.02 s at 90 degrees per second are about 18 degrees, so a double that stood
    // still would miss the tolerance of 5.
    Step(10);
    EXPECT_NEAR(simulator().motoFake->rotation(), frame()->rotation(), 5.0f);
}

TEST_F(PlayerManagerTest, TwoDeadlyContactsInOneStepCrashOnceAndTheRiderFallsIntoTheWorld) {
    DropTrapOnTheBike();
    Step();
    // At least two contacts must be seen, or the single death below would prove nothing about
    // repeated ones.
    EXPECT_GE(traps, 2) << "the bike's sensitive part and the rider's sensors all touched the trap";
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(rider().isDie());
    EXPECT_EQ(&simulator().object().scene(), &scenario.home());
    EXPECT_FALSE(simulator().enabled());
    EXPECT_FALSE(controller()->enabled());
    for (auto& joint : simulator().joints) EXPECT_FALSE(joint->enabled());
    for (auto& joint : rider().motoPosition->jointMoto) EXPECT_FALSE(joint->enabled());
    EXPECT_TRUE(controller()->bikeAudio->audioPlayerDie->isPlaying());

    RxManager::triggerTrap.Publish(true);
    Step(3);
    EXPECT_EQ(deaths, 1) << "a rider crashes once";

    // The win comes after the crash, so it must neither sound nor log the rev.
    RxManager::playerWin.Publish(true);
    EXPECT_FALSE(finish().isPlaying());
    EXPECT_FALSE(Logged("PlayFinishEngine"));
}

TEST_F(PlayerManagerTest, AWinPlaysTheFinishingRev) {
    RxManager::playerWin.Publish(true);
    EXPECT_TRUE(finish().isPlaying());
    EXPECT_TRUE(Logged("PlayFinishEngine"));
    EXPECT_FALSE(rider().isDie());
}

TEST_F(PlayerManagerTest, ARespawnedRiderReusesTheRiderScene) {
    Scene* first = simulator().scenePlayer();
    DropTrapOnTheBike();
    Step();
    ASSERT_EQ(deaths, 1);
    scenario.Respawn({20.0f, 30.0f});  // clear of the trap
    Step(2);
    int named = 0;
    // Each scene of that name adds 1; a respawn that made a second one would give 2.
    for (auto& s : scenario.engine().scenes()) named += s->name() == PlayerSimulator::SCENE_NAME;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(simulator().scenePlayer(), first);
    EXPECT_EQ(&simulator().object().scene(), first);
    EXPECT_FALSE(rider().isDie());
}

TEST_F(PlayerManagerTest, PoseSteeringSkipsAMissingJointOrMarkerAndEasesTheAnchorIn) {
    HingeJointData body = simulator().jointBody;
    TargetJointData head = simulator().targetHead;
    ASSERT_TRUE(body.joint && body.target && head.joint && head.target);

    // The marker comes first and the joint second; with either one null, UpdateTarget must leave
    // the anchor alone.
    HingeJointData noMarker{nullptr, body.joint};
    Vec2 anchor = body.joint->connectedAnchor;
    noMarker.UpdateTarget();
    HingeJointData{body.target, nullptr}.UpdateTarget();
    EXPECT_EQ(body.joint->connectedAnchor, anchor);
    TargetJointData{nullptr, head.joint}.UpdateTarget();
    TargetJointData{head.target, nullptr}.UpdateTarget();

    simulator().PlayerState1();
    Vec2 marker = simulator().bodyTarget1->local().position.xy();
    simulator().jointBody.UpdateTarget();
    // One update covers a fifth of the way: an anchor at 0 with its marker at 1 moves to 0.2.
    Vec2 eased = anchor + (marker - anchor) * 0.2f;
    EXPECT_NEAR(body.joint->connectedAnchor.x, eased.x, 1e-6f);
    EXPECT_NEAR(body.joint->connectedAnchor.y, eased.y, 1e-6f);
    head.UpdateTarget();
    // The head's target joint does not ease: one update puts it on the marker's world position.
    EXPECT_EQ(head.joint->target, head.target->position().xy());
}

}  // namespace
}  // namespace qv
