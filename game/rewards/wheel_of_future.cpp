/*
 * Turns the wheel to a slot chosen by the caller and reports when it arrives. OnCreated gives each
 * face its fixed turn, and SetAngle combines that with the wheel's angle to place the faces.
 * RotateCallBack stores the target and callback, then Rotate advances the angle frame by frame.
 */
#include "game/rewards/wheel_of_future.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/rect.h"

namespace qv {

void WheelOfFuture::OnCreated() {
    // At least one slot is assumed, which avoids dividing by zero; 8 slots give 45 degrees each.
    angleOfOneGift_ = CIRCLE / static_cast<float>(std::max(numberGift, 1));
    if (Object* faces = parrentDataReward.Get())
        for (size_t i = 0; i < faces->children().size(); ++i) {
            Object* face = faces->children()[i].get();
            Vec3 rotation = face->local().rotation;
            rotation.z = -angleOfOneGift_ * static_cast<float>(i);
            face->SetLocalRotation(rotation);
        }
    // Comes after the loop because SetAngle reads the turns just set.
    SetAngle(angle_);
}

void WheelOfFuture::OnDisabled() {
    // Leaving the screen stops the wheel where it is; the spin's reward is settled by its owner.
    turning_ = false;
    eventFuture_ = nullptr;
}

void WheelOfFuture::SetAngle(float degrees) {
    // fmod keeps the sign, so -30 stays negative and is lifted to 330.
    angle_ = std::fmod(degrees, CIRCLE);
    if (angle_ < 0.0f) angle_ += CIRCLE;
    if (VectorIcon* d = disc.Get()) d->angle = angle_;
    Object* faces = parrentDataReward.Get();
    if (!faces) return;
    constexpr float RADIANS = 3.14159265358979f / 180.0f;
    for (const auto& face : faces->children()) {
        Rect* rect = face->GetComponent<Rect>();
        if (!rect) continue;
        // The face's own turn on the wheel plus the wheel's, counter-clockwise from the top; canvas y is
        // down.
        const float at = (angle_ + face->local().rotation.z) * RADIANS;
        // At wheel angle 0 with 8 slots, slot 2 has turn -90, which gives x = +radius and y = 0:
        // right of the centre.
        rect->anchoredPosition = {-radius * std::sin(at), -radius * std::cos(at)};
    }
}

void WheelOfFuture::RotateCallBack(int indexGift, std::function<void()> event) {
    indexGiftWant_ = indexGift;
    eventFuture_ = std::move(event);
    turning_ = true;
    StartRoutine(Rotate());
}

float WheelOfFuture::Progress(float normalisedTime) const {
    const float t = std::clamp(normalisedTime, 0.0f, 1.0f);
    if (curve.keys.empty()) return t;
    return curve.Evaluate(t);
}

Routine WheelOfFuture::Rotate() {
    const float startAngle = angle_;
    currentTime_ = 0.0f;
    // Starting at 90 with slot 3 wanted: 5 × 360 + 135 - 90 = 1845 degrees, ending at 1935, which
    // wraps to 135.
    angleWant_ = static_cast<float>(numberRotateCircle) * CIRCLE +
                 angleOfOneGift_ * static_cast<float>(indexGiftWant_) - startAngle;
    const float seconds = std::max(timeRotate, 0.0f);
    // A duration of 0 skips the loop, and with it the division by `seconds`.
    while (currentTime_ < seconds) {
        co_await WaitEndOfFrame{};
        currentTime_ += engine().time().deltaTime;
        SetAngle(startAngle + angleWant_ * Progress(currentTime_ / seconds));
    }
    // Exactly on the slot, whatever the curve's last key says.
    SetAngle(angleOfOneGift_ * static_cast<float>(indexGiftWant_));
    turning_ = false;
    // The callback is moved out and turning_ cleared first, so the callback may start another spin
    // without its new event being overwritten.
    if (auto event = std::move(eventFuture_)) event();
}

}  // namespace qv
