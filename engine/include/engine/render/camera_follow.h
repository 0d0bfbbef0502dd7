// Camera follow: sits on the game camera's object, moves it toward the weighted centre of its targets (each
// with its own horizontal and vertical influence) and shakes the view with presets through the camera's
// offset, so the followed position itself never jitters.
//
// Influences blend in and out over a transition time when targets are added or removed, so a new target
// does not jerk the view. Runs in LateFrame, after everything has moved.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class Camera;

// One shake: the camera is pushed off its place by up to `strength` world units, `frequency` times a second,
// fading linearly to nothing over `duration` seconds of game time.
struct ShakePreset {
    float duration = 0.4f;    // s
    float strength = 0.3f;    // m
    float frequency = 25.0f;  // changes of direction per second

    template <class F>
    static void Reflect(F& f) {
        f.Field("duration", &ShakePreset::duration, "s");
        f.Field("strength", &ShakePreset::strength, "m");
        f.Field("frequency", &ShakePreset::frequency, "1/s");
    }
};

class CameraFollow : public Component {
  public:
    bool followHorizontal = true;
    bool followVertical = true;
    // Seconds the camera takes to cover about two thirds of the way to its goal; 0 follows exactly.
    float smoothTime = 0.15f;
    std::vector<ShakePreset> shakePresets = {ShakePreset{}};

    template <class F>
    static void Reflect(F& f) {
        f.Field("followHorizontal", &CameraFollow::followHorizontal);
        f.Field("followVertical", &CameraFollow::followVertical);
        f.Field("smoothTime", &CameraFollow::smoothTime, "s");
        f.Field("shakePresets", &CameraFollow::shakePresets);
    }

    // Adds a target (or changes an existing one's influences), blending its influence in over `duration`.
    void AddTarget(Object* target, float horizontalInfluence = 1.0f, float verticalInfluence = 1.0f,
                   float duration = 0.0f, Vec2 targetOffset = {});
    // Moves the point followed on a target already followed; any other object is left alone.
    void SetTargetOffset(Object* target, Vec2 targetOffset);
    // Fades a target's influence out over `duration` and then drops it; 0 drops it at once.
    void RemoveTarget(Object* target, float duration = 0.0f);
    void RemoveAllTargets(float duration = 0.0f);
    size_t targetCount() const { return targets_.size(); }
    // The weighted centre the camera is heading for; the camera's own position without targets.
    Vec2 GoalPosition() const;

    void MoveCameraInstantlyToPosition(Vec2 position);
    // The camera on this object, or nullptr.
    Camera* camera() const;
    // Recomputes the visible size in world units from the camera's orthographic size and the screen's
    // aspect (after either changed).
    void CalculateScreenSizeAndRatio();
    Vec2 screenSize() const { return screenSize_; }

    // Plays shake preset `preset`; an unknown preset is logged and ignored.
    void Shake(int preset);
    bool shaking() const { return shakeLeft_ > 0.0f; }
    // Where the shake pushes the view this frame (world units).
    Vec2 shakeOffset() const { return shakeOffset_; }

    void LateFrame() override;

  private:
    struct Target {
        Ref<Object> object;
        float horizontal = 1.0f;
        float vertical = 1.0f;
        Vec2 offset;
        float weight = 1.0f;     // 0..1, the blend-in/out progress
        float fadeSpeed = 0.0f;  // weight per second, + blending in, - fading out
    };

    void UpdateShake(float dt);

    std::vector<Target> targets_;
    Vec2 screenSize_{17.78f, 10.0f};
    ShakePreset shake_;
    float shakeLeft_ = 0.0f;
    float shakeClock_ = 0.0f;
    Vec2 shakeFrom_, shakeTo_;
    Vec2 shakeOffset_;
};

}  // namespace qv
