/*
 * Moves its object toward a weighted mean of the targets and shakes the view through the camera's
 * separate offset, so a shake never disturbs the followed position. Adding and removing targets
 * mostly just sets fade speeds; LateFrame advances the weights, drops finished targets, eases
 * toward GoalPosition and then steps the shake.
 */
#include "engine/render/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/time.h"

namespace qv {

// Keeps one entry per object. Adding a target again keeps its current weight, so one that is
// fading out turns round from where it is instead of starting over.
void CameraFollow::AddTarget(Object* target, float horizontalInfluence, float verticalInfluence,
                             float duration, Vec2 targetOffset) {
    if (!target) return;
    for (auto& t : targets_)
        if (t.object.Get() == target) {
            t.horizontal = horizontalInfluence;
            t.vertical = verticalInfluence;
            t.offset = targetOffset;
            t.fadeSpeed = duration > 0.0f ? 1.0f / duration : 0.0f;
            if (duration <= 0.0f) t.weight = 1.0f;
            return;
        }
    Target t;
    t.object = target->ref();
    t.horizontal = horizontalInfluence;
    t.vertical = verticalInfluence;
    t.offset = targetOffset;
    t.weight = duration > 0.0f ? 0.0f : 1.0f;
    t.fadeSpeed = duration > 0.0f ? 1.0f / duration : 0.0f;
    targets_.push_back(t);
}

void CameraFollow::SetTargetOffset(Object* target, Vec2 targetOffset) {
    for (auto& t : targets_)
        if (t.object.Get() == target) t.offset = targetOffset;
}

// With a duration the target stays and gets a negative fade speed, which marks it for erasure once
// LateFrame has brought its weight to 0. The speed is per full weight: at weight 0.5, a duration
// of 2 takes 1 second.
void CameraFollow::RemoveTarget(Object* target, float duration) {
    for (auto it = targets_.begin(); it != targets_.end(); ++it)
        if (it->object.Get() == target) {
            if (duration <= 0.0f)
                targets_.erase(it);
            else
                it->fadeSpeed = -1.0f / duration;
            return;
        }
}

void CameraFollow::RemoveAllTargets(float duration) {
    if (duration <= 0.0f) {
        targets_.clear();
        return;
    }
    for (auto& t : targets_) t.fadeSpeed = -1.0f / duration;
}

// Each axis is weighed on its own. With the camera at 0, one target at 10 with weight 0.25 gives
// 2.5; two full targets at 0 and 10 give 5. The goal is relative to where the camera stands now,
// so a single weak target is still reached in the end, only more slowly.
Vec2 CameraFollow::GoalPosition() const {
    Vec3 here = object().position();
    float sumX = 0, sumY = 0, wx = 0, wy = 0;
    for (const auto& t : targets_) {
        Object* o = t.object.Get();
        if (!o) continue;
        Vec3 p = o->position();
        float hx = t.horizontal * t.weight, hy = t.vertical * t.weight;
        sumX += (p.x + t.offset.x) * hx;
        sumY += (p.y + t.offset.y) * hy;
        wx += hx;
        wy += hy;
    }
    // Where the targets pull less than fully, the camera's own place keeps the rest of the weight, so a
    // target blending in slides the view over instead of snapping it.
    float gx = wx > 0 ? (sumX + here.x * std::max(0.0f, 1.0f - wx)) / std::max(1.0f, wx) : here.x;
    float gy = wy > 0 ? (sumY + here.y * std::max(0.0f, 1.0f - wy)) / std::max(1.0f, wy) : here.y;
    return {gx, gy};
}

void CameraFollow::MoveCameraInstantlyToPosition(Vec2 position) {
    object().SetPosition({position.x, position.y, object().position().z});
}

Camera* CameraFollow::camera() const {
    return object().GetComponent<Camera>();
}

void CameraFollow::CalculateScreenSizeAndRatio() {
    Camera* cam = camera();
    if (!cam) {
        Log::Warning("CameraFollow '" + object().name() +
                     "': no Camera on its object; the screen size stays " + std::to_string(screenSize_.x) +
                     " x " + std::to_string(screenSize_.y));
        return;
    }
    // orthographicSize is half the visible height: size 5 at aspect 1.6 gives 16 x 10.
    screenSize_ = {2.0f * cam->orthographicSize * cam->aspect(), 2.0f * cam->orthographicSize};
}

void CameraFollow::Shake(int preset) {
    if (preset < 0 || preset >= static_cast<int>(shakePresets.size())) {
        Log::Warning("CameraFollow '" + object().name() + "': no shake preset " + std::to_string(preset));
        return;
    }
    shake_ = shakePresets[preset];
    shakeLeft_ = shake_.duration;
    shakeClock_ = 0.0f;
    // Starting from zero lets the first swing grow out of the resting view instead of jumping.
    shakeFrom_ = {};
    shakeTo_ = {engine().random().Range(-1.0f, 1.0f), engine().random().Range(-1.0f, 1.0f)};
}

void CameraFollow::UpdateShake(float dt) {
    if (shakeLeft_ <= 0.0f) {
        shakeOffset_ = {};
        return;
    }
    shakeLeft_ -= dt;
    // Without a frequency the whole shake is one swing toward a single random point.
    const float period = shake_.frequency > 0.0f ? 1.0f / shake_.frequency : shake_.duration;
    shakeClock_ += dt;
    // A long frame may pass several swings, hence the loop; a zero period would never use up the
    // clock, hence the second test.
    while (shakeClock_ >= period && period > 0.0f) {
        shakeClock_ -= period;
        shakeFrom_ = shakeTo_;
        shakeTo_ = {engine().random().Range(-1.0f, 1.0f), engine().random().Range(-1.0f, 1.0f)};
    }
    // Strength falls off linearly: with strength 2 and a quarter of the duration left, the offset
    // is at most 0.5 on each axis.
    const float fade = shake_.duration > 0.0f ? std::max(0.0f, shakeLeft_) / shake_.duration : 0.0f;
    const float k = period > 0.0f ? shakeClock_ / period : 1.0f;
    Vec2 dir{shakeFrom_.x + (shakeTo_.x - shakeFrom_.x) * k, shakeFrom_.y + (shakeTo_.y - shakeFrom_.y) * k};
    shakeOffset_ = {dir.x * shake_.strength * fade, dir.y * shake_.strength * fade};
    if (shakeLeft_ <= 0.0f) shakeOffset_ = {};
}

void CameraFollow::LateFrame() {
    const float dt = time().deltaTime;
    for (auto& t : targets_) t.weight = std::clamp(t.weight + t.fadeSpeed * dt, 0.0f, 1.0f);
    // Runs after the weights have moved and before the goal is taken. The sign of the fade speed
    // tells a target that has faded out from one that is just fading in at weight 0.
    std::erase_if(targets_,
                  [](const Target& t) { return !t.object || (t.fadeSpeed < 0.0f && t.weight <= 0.0f); });

    if (!targets_.empty()) {
        Vec2 goal = GoalPosition();
        Vec3 p = object().position();
        // Exponential approach: frame-rate independent, never overshoots.
        const float blend = smoothTime > 0.0f ? 1.0f - std::exp(-dt / smoothTime) : 1.0f;
        if (followHorizontal) p.x += (goal.x - p.x) * blend;
        if (followVertical) p.y += (goal.y - p.y) * blend;
        object().SetPosition(p);
    }
    // Must be read before UpdateShake: the frame that ends a shake still has to write the zero
    // offset, or the view would stay displaced.
    const bool wasShaking = shaking() || shakeOffset_.x != 0.0f || shakeOffset_.y != 0.0f;
    UpdateShake(dt);
    // Only a shake owns the camera's offset; otherwise it is left to whoever set it.
    if (wasShaking)
        if (Camera* cam = camera()) cam->offset = shakeOffset_;
}

}  // namespace qv
