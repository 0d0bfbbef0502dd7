#include "engine/ui/text.h"

namespace qv {

TextStyle Text::StyleAt(float scale, float groupAlpha) const {
    TextStyle style;
    style.size = fontSize * scale;
    style.color = DrawColor(groupAlpha);
    style.align = align;
    style.bold = bold;
    style.outline = outline * scale;
    style.outlineColor = outlineColor.WithAlpha(outlineColor.a * tint.a * groupAlpha);
    style.shadowOffset = shadowOffset * scale;
    style.shadowColor = shadowColor.WithAlpha(shadowColor.a * tint.a * groupAlpha);
    return style;
}

Vec2 Text::TopLeftIn(const UiBox& box, Vec2 measured) const {
    float fx = align == TextAlign::Left ? 0.0f : (align == TextAlign::Center ? 0.5f : 1.0f);
    float fy =
        verticalAlign == VerticalAlign::Top ? 0.0f : (verticalAlign == VerticalAlign::Middle ? 0.5f : 1.0f);
    return {box.x + (box.w - measured.x) * fx, box.y + (box.h - measured.y) * fy};
}

void Text::Draw(UiPaint& paint) {
    if (text.empty()) return;
    TextStyle style = StyleAt(paint.scale, paint.alpha);
    if (style.color.a <= 0.0f && style.outlineColor.a <= 0.0f) return;
    Vec2 measured = paint.painter.MeasureText(text, style);
    Vec2 at = TopLeftIn(paint.box, measured);
    // The painter aligns inside the box itself; we only place the line vertically.
    paint.painter.DrawText(text, {paint.box.x, at.y}, paint.box.w, style);
}

}  // namespace qv
