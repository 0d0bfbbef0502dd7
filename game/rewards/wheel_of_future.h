// The lucky wheel's rotation. The slot faces sit on a circle about the wheel's centre, laid clockwise from
// the pointer at the top: slot i at -(360 / numberGift) × i degrees. A spin turns the wheel counter-clockwise
// by numberRotateCircle whole turns plus the way to the wanted slot, along `curve` over timeRotate seconds,
// and ends with that slot under the pointer.
//
// Interface elements do not turn, so the wheel is drawn by `disc` (a VectorIcon turned by its angle) and
// each face is moved along the circle; the faces stay upright, as labels a player can read.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/animation_curve.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/vector_icon.h"

namespace qv {

class WheelOfFuture : public Component {
  public:
    static constexpr float CIRCLE = 360.0f;

    int32_t numberGift = 8;          // slots on the wheel
    float timeRotate = 4.0f;         // seconds a spin lasts
    int32_t numberRotateCircle = 5;  // whole turns added to every spin
    AnimationCurve curve;            // progress 0..1 against normalised time 0..1
    Ref<Object> parrentDataReward;   // the slot faces are its children
    Ref<VectorIcon> disc;            // the drawn wheel
    float radius = 300.0f;           // reference pixels from the centre to a face's centre

    template <class F>
    static void Reflect(F& f) {
        f.Field("numberGift", &WheelOfFuture::numberGift);
        f.Field("timeRotate", &WheelOfFuture::timeRotate, "s");
        f.Field("numberRotateCircle", &WheelOfFuture::numberRotateCircle);
        f.Field("curve", &WheelOfFuture::curve);
        f.Field("parrentDataReward", &WheelOfFuture::parrentDataReward);
        f.Field("disc", &WheelOfFuture::disc);
        f.Field("radius", &WheelOfFuture::radius, "px");
    }

    // Turns the wheel to slot `indexGift`, then calls `event`.
    void RotateCallBack(int indexGift, std::function<void()> event);
    // The wheel's angle in degrees, 0..360, counter-clockwise.
    float angle() const { return angle_; }
    void SetAngle(float degrees);
    bool turning() const { return turning_; }
    float angleOfOneGift() const { return angleOfOneGift_; }

    void OnCreated() override;
    void OnDisabled() override;

  private:
    Routine Rotate();
    float Progress(float normalisedTime) const;

    float angleOfOneGift_ = 45.0f;
    int indexGiftWant_ = 0;
    float currentTime_ = 0.0f;
    float angleWant_ = 0.0f;
    float angle_ = 0.0f;
    bool turning_ = false;
    std::function<void()> eventFuture_;
};

}  // namespace qv
