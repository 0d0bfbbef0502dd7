#include "engine/ui/image.h"

#include <algorithm>

#include "ui_shapes.h"

namespace qv {

void Image::Draw(UiPaint& paint) {
    const UiBox& box = paint.box;
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    const float s = paint.scale;
    const float radius = shape == ImageShape::RoundedRect ? cornerRadius * s : 0.0f;
    const ImageShape outlineShape =
        shape == ImageShape::Circle ? ImageShape::Circle : ImageShape::RoundedRect;
    UiShapes shapes;

    // The shadow: the shape moved by the offset, its edge fading out over the softness.
    Color shadow = shadowColor.WithAlpha(shadowColor.a * paint.alpha * tint.a);
    if (shadow.a > 0.0f && (shadowOffset != Vec2{} || shadowSoftness > 0.0f)) {
        UiBox at{box.x + shadowOffset.x * s, box.y + shadowOffset.y * s, box.w, box.h};
        float soft = std::max(0.0f, shadowSoftness * s);
        auto inner = UiShapes::Outline(UiShapes::Grow(at, -soft * 0.5f), outlineShape, radius - soft * 0.5f);
        shapes.Fan(at.center(), inner, [&](Vec2) { return shadow; });
        if (soft > 0.0f) {
            auto outer =
                UiShapes::Outline(UiShapes::Grow(at, soft * 0.5f), outlineShape, radius + soft * 0.5f);
            shapes.Ring(outer, inner, shadow.WithAlpha(0.0f), shadow);
        }
    }

    Color top = DrawColor(paint.alpha);
    Color bottom = gradient ? Color{gradientBottom.r * tint.r, gradientBottom.g * tint.g,
                                    gradientBottom.b * tint.b, gradientBottom.a * tint.a * paint.alpha}
                            : top;
    auto fillColor = [&](Vec2 p) {
        return gradient ? Lerp(top, bottom, Clamp01((p.y - box.y) / box.h)) : top;
    };
    auto outline = UiShapes::Outline(box, outlineShape, radius);
    float amount = fillMethod == FillMethod::Whole ? 1.0f : Clamp01(fillAmount);

    if (amount > 0.0f && (top.a > 0.0f || bottom.a > 0.0f)) {
        if (fillMethod == FillMethod::Radial && amount < 1.0f) {
            shapes.Sweep(box.center(), outline, amount, fillColor);
        } else if ((fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) &&
                   amount < 1.0f) {
            // Bars fill by clipping the whole shape, so rounded ends stay round as the bar grows.
            shapes.Flush(paint.painter);
            shapes.Fan(box.center(), outline, fillColor);
            if (fillMethod == FillMethod::Horizontal)
                paint.painter.SetClip(box.x, box.y, box.w * amount, box.h);
            else
                paint.painter.SetClip(box.x, box.y + box.h * (1.0f - amount), box.w, box.h * amount);
            shapes.Flush(paint.painter);
            paint.painter.SetClip(0, 0, 0, 0);
        } else {
            shapes.Fan(box.center(), outline, fillColor);
        }
    }

    float thickness = outlineThickness * s;
    Color line = outlineColor.WithAlpha(outlineColor.a * paint.alpha * tint.a);
    if (thickness > 0.0f && line.a > 0.0f) {
        auto inner = UiShapes::Outline(UiShapes::Grow(box, -thickness), outlineShape, radius - thickness);
        shapes.Ring(outline, inner, line, line);
    }
    shapes.Flush(paint.painter);
}

}  // namespace qv
