// A scene's 2D physics world over Box2D. Stepped by whoever owns it; contact and trigger callbacks are
// buffered during the step and delivered after it.
#pragma once

#include <cstdint>
#include <memory>

namespace qv {

class Scene;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();

    Scene& scene() const { return scene_; }
    // Advances the world by `seconds` and then delivers the buffered callbacks.
    void Step(float seconds);
    // Steps taken and seconds simulated since the world was made: lets the owner of a world check its pace.
    uint64_t stepCount() const { return stepCount_; }
    double simulatedSeconds() const { return simulatedSeconds_; }

  private:
    struct Impl;
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    uint64_t stepCount_ = 0;
    double simulatedSeconds_ = 0.0;
};

}  // namespace qv
