// A scene's 2D physics world over Box2D. Stepped by whoever owns it; contact and trigger callbacks are
// buffered during the step and delivered after it.
#pragma once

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

  private:
    struct Impl;
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
