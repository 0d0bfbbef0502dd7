/*
 * Draws a shape with shadow, fill and outline as triangles, and tells the caller which area it
 * touches and which it surely covers. Draw gathers its inputs in a Look; if that equals the last
 * one, the stored triangles are handed over again, otherwise the layers are rebuilt from back to
 * front. Partly filled bars need a clip while painting, so they bypass the store. DrawnArea and
 * OpaqueArea repeat Draw's geometry and must change along with it.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "ui_shapes.h"

namespace qv {

// Whatever changes the triangles has to be copied here: a property left out would keep showing the
// old picture after it changes.
Image::Look Image::LookOf(const UiPaint& paint) const {
    Look l;
    l.box = paint.box;
    l.scale = paint.scale;
    l.alpha = paint.alpha;
    l.color = color;
    l.tint = tint;
    l.outlineColor = outlineColor;
    l.gradientBottom = gradientBottom;
    l.shadowColor = shadowColor;
    l.shape = shape;
    l.cornerRadius = cornerRadius;
    l.outlineThickness = outlineThickness;
    l.shadowSoftness = shadowSoftness;
    l.fillAmount = fillAmount;
    l.shadowOffset = shadowOffset;
    l.gradient = gradient;
    l.fillMethod = fillMethod;
    return l;
}

void Image::Draw(UiPaint& paint) {
    const UiBox& box = paint.box;
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    // Most of a screen stands still: its images hand over last frame's triangles again.
    const Look look = LookOf(paint);
    if (drawnBefore_ && look == drawn_) {
        if (!indices_.empty())
            paint.painter.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                                        static_cast<int>(indices_.size()));
        return;
    }
    // Cleared first, so that a clipped bar, which returns early below, leaves no stale triangles
    // marked as usable.
    drawnBefore_ = false;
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
        // The fade straddles the shadow's edge: with a softness of 8 at scale 1 the solid part
        // ends 4 pixels inside and the ring reaches zero alpha 4 pixels outside.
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
    // Colours go by height in the box, 0 at the top edge and 1 at the bottom; Draw has already
    // returned for a zero height, so the division holds.
    auto fillColor = [&](Vec2 p) {
        return gradient ? Lerp(top, bottom, Clamp01((p.y - box.y) / box.h)) : top;
    };
    auto outline = UiShapes::Outline(box, outlineShape, radius);
    bool clipped = false;
    // Whole ignores fillAmount, so a leftover 0 there does not hide the image.
    float amount = fillMethod == FillMethod::Whole ? 1.0f : Clamp01(fillAmount);

    if (amount > 0.0f && (top.a > 0.0f || bottom.a > 0.0f)) {
        if (fillMethod == FillMethod::Radial && amount < 1.0f) {
            shapes.Sweep(box.center(), outline, amount, fillColor);
        } else if ((fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) &&
                   amount < 1.0f) {
            // Bars fill by clipping the whole shape, so rounded ends stay round as the bar grows (drawn
            // afresh each time: the clip is part of the picture).
            clipped = true;
            // The shadow goes out before the clip is set, or it would be cut along with the bar.
            shapes.Flush(paint.painter);
            shapes.Fan(box.center(), outline, fillColor);
            // Horizontal fills from the left, Vertical from the bottom: an amount of 0.25 in a box
            // 100 high clips to the lowest 25, starting at y + 75.
            if (fillMethod == FillMethod::Horizontal)
                paint.painter.SetClip(box.x, box.y, box.w * amount, box.h);
            else
                paint.painter.SetClip(box.x, box.y + box.h * (1.0f - amount), box.w, box.h * amount);
            // Painted while the clip is in force; the outline comes after it and goes round the
            // whole shape, not just the filled part.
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
    if (clipped) {
        shapes.Flush(paint.painter);
        return;
    }
    // Kept for the next frames, together with the Look they were built from.
    shapes.Take(vertices_, indices_);
    drawnBefore_ = true;
    drawn_ = look;
    if (!indices_.empty())
        paint.painter.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                                    static_cast<int>(indices_.size()));
}

namespace {

// The edges are smoothed a pixel or so either side of the outline.
constexpr float EDGE_PIXELS = 2.0f;

// A negative amount shrinks the box, and its size can then fall below zero; OpaqueArea checks for
// that.
UiBox Grow(const UiBox& b, float by) {
    return {b.x - by, b.y - by, b.w + 2.0f * by, b.h + 2.0f * by};
}

UiBox Union(const UiBox& a, const UiBox& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool Image::DrawnArea(const UiPaint& paint, UiBox& out) const {
    const UiBox& box = paint.box;
    const float s = paint.scale;
    out = box;
    if (shadowOffset != Vec2{} || shadowSoftness > 0.0f) {
        const UiBox at{box.x + shadowOffset.x * s, box.y + shadowOffset.y * s, box.w, box.h};
        // Half the softness, matching the outer edge of the shadow ring in Draw. The shadow's
        // alpha is not looked at, so the area may be larger than what is painted, never smaller on
        // that account.
        out = Union(out, Grow(at, std::max(0.0f, shadowSoftness * s) * 0.5f));
    }
    out = Grow(out, EDGE_PIXELS);
    return true;
}

// Answers true only for a box that is covered completely, so each doubtful case gives false; out
// means something only on true.
bool Image::OpaqueArea(const UiPaint& paint, UiBox& out) const {
    if (shape == ImageShape::Circle || (fillMethod != FillMethod::Whole && fillAmount < 1.0f)) return false;
    // Leaves room for rounding when several alphas near 1 are multiplied.
    const float opaque = 1.0f - 1e-4f;
    if (DrawColor(paint.alpha).a < opaque) return false;
    if (gradient && gradientBottom.a * tint.a * paint.alpha < opaque) return false;
    // Inside the corners' arcs: a rounded corner leaves the square 0.3 of its radius in from each side
    // covered.
    const float radius = shape == ImageShape::RoundedRect ? std::max(0.0f, cornerRadius * paint.scale) : 0.0f;
    // A radius of 20 pixels gives 0.3 * 20 + 2 = 8 pixels in from each side. The arc itself needs
    // about 0.293 of the radius (1 - 1/sqrt 2).
    out = Grow(paint.box, -(0.3f * radius + EDGE_PIXELS));
    return out.w > 0.0f && out.h > 0.0f;
}

}  // namespace qv
