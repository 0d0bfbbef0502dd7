#include "focus_ring.h"

#include <cmath>

#include "ui_shapes.h"

namespace qv {

namespace {

// Reference pixels.
constexpr float FOCUS_GAP = 6.0f;        // between the button and the ring
constexpr float FOCUS_THICKNESS = 8.0f;  // the white band
constexpr float FOCUS_EDGE = 2.5f;       // the dark lines on both sides of it
constexpr float FOCUS_GLOW = 18.0f;      // the soft light beyond
constexpr float HOVER_GAP = 4.0f;
constexpr float HOVER_THICKNESS = 4.0f;
constexpr float BREATHS_PER_SECOND = 1.2f;

}  // namespace

void DrawFocusRing(Painter& painter, const FocusRingLook& look) {
    if (look.box.w <= 0.0f || look.box.h <= 0.0f) return;
    const float s = look.scale;
    const ImageShape shape = look.shape == ImageShape::Circle ? ImageShape::Circle : ImageShape::RoundedRect;
    auto outline = [&](float grow) {
        return UiShapes::Outline(UiShapes::Grow(look.box, grow), shape, look.cornerRadius + grow);
    };
    UiShapes shapes;
    if (!look.focus) {
        const Color white{1.0f, 1.0f, 1.0f, 0.75f};
        shapes.Ring(outline((HOVER_GAP + HOVER_THICKNESS) * s), outline(HOVER_GAP * s), white, white);
        shapes.Flush(painter);
        return;
    }
    // White between two dark lines reads on light and dark screens alike, and apart from the game's own
    // yellow markers (the current map); only the glow breathes, so the ring itself never fades.
    const float breath = 0.75f + 0.25f * std::sin(look.unscaledTime * 2.0f * kPi * BREATHS_PER_SECOND);
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color shade{0.05f, 0.06f, 0.12f, 0.75f};
    const float gap = FOCUS_GAP * s;
    const float band = (FOCUS_GAP + FOCUS_THICKNESS) * s;
    const float edge = FOCUS_EDGE * s;
    const auto bandInner = outline(gap);
    const auto bandOuter = outline(band);
    const auto edgeOuter = outline(band + edge);
    shapes.Ring(outline(band + edge + FOCUS_GLOW * s), edgeOuter, white.WithAlpha(0.0f),
                white.WithAlpha(0.6f * breath));
    shapes.Ring(edgeOuter, bandOuter, shade, shade);
    shapes.Ring(bandOuter, bandInner, white, white);
    shapes.Ring(bandInner, outline(gap - edge), shade, shade);
    shapes.Flush(painter);
}

}  // namespace qv
