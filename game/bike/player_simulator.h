// The rider while riding: a ragdoll in a physics scene of its own ("PlayerSimulatorRuntime", shared by every
// rider), held by joints to a double of the bike's frame that copies the real frame every step. The rider
// never touches the level while riding; its upper body is steered into one of three poses.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "game/bike/hinge_joint_data.h"
#include "game/bike/target_joint_data.h"

namespace qv {

class PhysicsWorld;
class Scene;

class PlayerSimulator : public Component {
  public:
    static constexpr const char* SCENE_NAME = "PlayerSimulatorRuntime";
    // The rider's world runs 8 half steps per world step: four steps of its time for one of the world's,
    // so the ragdoll settles into its pose well inside a step.
    static constexpr int SUBSTEPS = 8;

    Ref<Object> playerTarget;  // what the camera follows
    TargetJointData targetHead;
    HingeJointData jointBody;
    Ref<Object> bodyTarget1;         // lean back and accelerating
    Ref<Object> bodyTarget2;         // neutral
    Ref<Object> bodyTarget3;         // lean forward and long flights
    Ref<Rigidbody> motoFake;         // the frame's double in the rider's scene
    Ref<Rigidbody> moto;             // the real frame (set by the PlayerManager)
    std::vector<Ref<Joint>> joints;  // what holds the rider on the double

    template <class F>
    static void Reflect(F& f) {
        f.Field("playerTarget", &PlayerSimulator::playerTarget);
        f.Field("targetHead", &PlayerSimulator::targetHead);
        f.Field("jointBody", &PlayerSimulator::jointBody);
        f.Field("bodyTarget1", &PlayerSimulator::bodyTarget1);
        f.Field("bodyTarget2", &PlayerSimulator::bodyTarget2);
        f.Field("bodyTarget3", &PlayerSimulator::bodyTarget3);
        f.Field("motoFake", &PlayerSimulator::motoFake);
        f.Field("moto", &PlayerSimulator::moto);
        f.Field("joints", &PlayerSimulator::joints);
    }

    void PlayerState1() { jointBody.target = bodyTarget1; }
    void PlayerState2() { jointBody.target = bodyTarget2; }
    void PlayerState3() { jointBody.target = bodyTarget3; }

    // The rider lets go: back in the world's scene, joints off, no more poses or substeps.
    void PlayerDie();
    static void ActiveBehaviour(const std::vector<Ref<Joint>>& joints, bool isActive);

    PhysicsWorld* physicsPlayer() const { return physicsPlayer_; }
    Scene* scenePlayer() const { return scenePlayer_; }

    void OnStarted() override;
    void FixedStep() override;

  private:
    // Finds the rider's scene, or makes it (once per run).
    Scene& RiderScene();

    PhysicsWorld* physicsPlayer_ = nullptr;
    Scene* scenePlayer_ = nullptr;
};

}  // namespace qv
