/*
 * Derives the picture's size from the size kept at creation, the object's local scale and the
 * canvas box. Since the kept size never changes after OnCreated, enabling again does not build on
 * an already stretched Rect.
 */
#include "game/maps/scale_back_ground_by_device.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/rect.h"

namespace qv {

void ScaleBackGroundByDevice::OnCreated() {
    if (Rect* picture = object().GetComponent<Rect>()) spriteSize_ = picture->size;
}

Vec2 ScaleBackGroundByDevice::CoverSize(float aspect, Vec2 canvas) {
    const float w = canvas.x;
    // Aspect 2 on a 1000 x 600 canvas: 1.67 is below 2, so the result is 1201.2 x 600.6.
    const float h = canvas.y;
    // Narrower screen than the picture: fit the height and crop the sides; otherwise fit the width.
    if (w / h < aspect) return {aspect * h * MARGIN, h * MARGIN};
    return {w * MARGIN, w / aspect * MARGIN};
}

void ScaleBackGroundByDevice::OnEnabled() {
    Rect* picture = object().GetComponent<Rect>();
    Rect* canvas = canvasScaler.Get();
    if (!picture || !canvas) {
        Log::Warning("ScaleBackGroundByDevice '" + object().name() +
                     "': needs a Rect on its object and canvasScaler set");
        return;
    }
    const Vec3 scale = object().local().scale;
    const float height = spriteSize_.y * scale.y;
    // Zero height would break the division below, zero width the one by aspect in CoverSize.
    if (height == 0.0f || spriteSize_.x * scale.x == 0.0f) return;
    const float aspect = spriteSize_.x * scale.x / height;
    const UiBox box = canvas->CanvasBox();
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    picture->size = CoverSize(aspect, {box.w, box.h});
}

}  // namespace qv
