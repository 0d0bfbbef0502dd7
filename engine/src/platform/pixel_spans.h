// The inner loops of the headless twin's rasteriser: one row span of ARGB8888 pixels filled, blended or
// blitted at a time. Four pixels go through the vector unit together where the processor has one; every
// result is bit for bit what blending pixel by pixel gives (the exact x / 255 rounding of the scalar code
// fits 16-bit lanes), so the picture does not depend on the path taken.
#pragma once

#include <cstdint>

namespace qv::spans {

inline uint32_t Div255(uint32_t x) {  // x / 255 rounded, exact for x up to 255 * 255 * 2
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// floor and ceil to an int without a library call (the processor's own rounding needs SSE4.1); values past
// a billion, and NaN, are taken as a billion either way, far outside any picture.
inline float InIntRange(float v) {
    constexpr float LIMIT = 1.0e9f;
    return v > -LIMIT ? (v < LIMIT ? v : LIMIT) : -LIMIT;
}
inline int FloorToInt(float v) {
    v = InIntRange(v);
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i) ? 1 : 0);
}
inline int CeilToInt(float v) {
    v = InIntRange(v);
    const int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i) ? 1 : 0);
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Straight-alpha "over": what SDL's blend mode does on every backend. Drawn into a transparent render
// texture it leaves premultiplied colour, which is how those are composited later.
inline void BlendStraight(uint32_t& dst, uint32_t sa, uint32_t sr, uint32_t sg, uint32_t sb) {
    if (sa == 0) return;
    if (sa == 255) {
        dst = Pack(255, sr, sg, sb);
        return;
    }
    const uint32_t d = dst, inv = 255 - sa;
    const uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    dst = Pack(sa + Div255(da * inv), Div255(sr * sa + dr * inv), Div255(sg * sa + dg * inv),
               Div255(sb * sa + db * inv));
}

// "Over" with a premultiplied source.
inline void BlendPremultiplied(uint32_t& dst, uint32_t sa, uint32_t sr, uint32_t sg, uint32_t sb) {
    if (sa == 0 && (sr | sg | sb) == 0) return;
    if (sa == 255) {
        dst = Pack(255, sr, sg, sb);
        return;
    }
    const uint32_t d = dst, inv = 255 - sa;
    const uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    auto sat = [](uint32_t v) { return v < 255u ? v : 255u; };
    dst = Pack(sat(sa + Div255(da * inv)), sat(sr + Div255(dr * inv)), sat(sg + Div255(dg * inv)),
               sat(sb + Div255(db * inv)));
}

// One value written to n pixels.
void Fill(uint32_t* out, int n, uint32_t value);

// One colour blended over n pixels.
void BlendColor(uint32_t* out, int n, uint32_t a, uint32_t r, uint32_t g, uint32_t b);

// A gradient stepped in 16.16 fixed point: pixel i has channel value (c + i * step + 0.5) >> 16. Opaque
// writes the colour; otherwise it is blended with its stepped alpha.
void FillGradient(uint32_t* out, int n, int32_t r, int32_t g, int32_t b, int32_t sr, int32_t sg, int32_t sb);
void BlendGradient(uint32_t* out, int n, int32_t a, int32_t r, int32_t g, int32_t b, int32_t sa, int32_t sr,
                   int32_t sg, int32_t sb);

// One colour blended over n pixels with an alpha stepped in 16.16 fixed point, pixel i taking
// (a + i * step + 0.5) >> 16: a feathered rim's row.
void BlendAlphaRamp(uint32_t* out, int n, int32_t a, int32_t step, uint32_t r, uint32_t g, uint32_t b);

// n texels blended one to one over n pixels, untinted: straight alpha, or premultiplied for render
// textures. Solid texels are copied and clear ones leave the pixel as it was. `fade` below 255 makes them
// that much more transparent (a text's shadow, a fading label), as a vertex alpha does.
void BlitTexels(uint32_t* out, const uint32_t* texels, int n, bool premultiplied, uint32_t fade = 255);

}  // namespace qv::spans
