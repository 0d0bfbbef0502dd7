#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

namespace qv {

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float seconds) {
    impl_->world.Step(seconds, 8, 3);
    ++stepCount_;
    simulatedSeconds_ += seconds;
}

}  // namespace qv
