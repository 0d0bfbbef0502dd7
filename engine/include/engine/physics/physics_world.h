// A scene's 2D physics world over Box2D. Stepped by whoever owns it (nothing steps it by itself).
//
// Step(dt): script moves are applied (teleports of moved objects, kinematic moves, layer changes, joints
// waiting for their bodies), the Box2D world advances, awake bodies write their poses into their objects'
// transforms, and then the contact and trigger reports buffered during the step are delivered: trigger
// enter/exit and collision enter/exit in the order they happened, then collision stay once for every
// touching pair. Each report goes to the enabled components of both sides' objects (the collider's object
// and, when different, its body's object), each receiving the other side's collider. Stays are gathered
// right after the step and only for sides where some component overrides OnCollisionStay: one added by a
// callback hears stays from the next step on. A report is dropped as soon as either collider has been
// destroyed, even by an earlier callback of the same delivery.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/physics/physics_layers.h"

namespace qv {

class Scene;
class Collider;

struct PhysicsSettings {
    int velocityIterations = 8;
    int positionIterations = 3;
    bool allowSleep = true;
    bool warmStarting = true;
    bool continuous = true;  // time of impact for bullets and against static bodies
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;             // world, m
    Vec2 normal;            // unit, surface normal at the point
    float distance = 0.0f;  // m from the origin
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }

    // m/s², default (0, -9.81).
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    PhysicsSettings& settings() { return settings_; }
    const PhysicsSettings& settings() const { return settings_; }

    // This world's copy of the layer table (taken from PhysicsLayers::Project() at creation).
    const PhysicsLayers& layers() const { return layers_; }
    // Replaces the table; existing contacts are filtered again at the next step.
    void SetLayers(const PhysicsLayers& layers);

    // Advances the world by `seconds` and then delivers the buffered callbacks. Calling it from inside its
    // own delivery is refused with an error.
    void Step(float seconds);
    // `count` steps of `seconds` each, as that many calls of Step make them; the objects take their bodies'
    // poses once, after the last step, unless a report or a joint waiting for its bodies needs them sooner
    // (the rider's world runs eight steps to each of the level's).
    void Step(float seconds, int count);
    // Steps taken and seconds simulated since the world was made: lets the owner of a world check its pace.
    uint64_t stepCount() const { return stepCount_; }
    double simulatedSeconds() const { return simulatedSeconds_; }

    // Colliders whose shape overlaps the circle (exact shape tests), on layers of `layerMask`, each once,
    // in the broad-phase order (deterministic). Disabled bodies are not seen.
    std::vector<Collider*> OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true) const;
    // The closest collider hit by the ray from `origin` along `direction` within `distance` metres.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;

    int bodyCount() const;
    int contactCount() const;

    // The Box2D side, for the bridge's own sources (defined in src/physics).
    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    void StepOnce(float seconds, bool putOffPoses);

    Scene& scene_;
    PhysicsSettings settings_;
    PhysicsLayers layers_;
    std::unique_ptr<Impl> impl_;
    uint64_t stepCount_ = 0;
    double simulatedSeconds_ = 0.0;
};

}  // namespace qv
