#include "platform/pixel_spans.h"

#include <algorithm>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QV_SPANS_SSE2 1
#endif

namespace qv::spans {

#ifdef QV_SPANS_SSE2
namespace {

// Eight 16-bit lanes; x up to 255 * 255 keeps every sum in 16 bits. With y = x + 128, (y + (y >> 8)) >> 8 is
// floor((y + y / 256) / 256) = (y * 257) >> 16: one multiply that keeps the high half.
inline __m128i Div255x8Rounded(__m128i y) {  // y = x + 128 already
    return _mm_mulhi_epu16(y, _mm_set1_epi16(257));
}
inline __m128i Div255x8(__m128i x) {
    return Div255x8Rounded(_mm_add_epi16(x, _mm_set1_epi16(128)));
}

inline __m128i Ramp(int32_t v, int32_t step) {
    return _mm_setr_epi32(v, v + step, v + 2 * step, v + 3 * step);
}

inline __m128i Load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i PackLanes(__m128i a, __m128i r, __m128i g, __m128i b) {
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(a, 24), _mm_slli_epi32(r, 16)),
                        _mm_or_si128(_mm_slli_epi32(g, 8), b));
}

// Two pixels widened to 16-bit lanes, blended straight over two destination pixels. A source alpha of 0
// gives the destination back and 255 the source, so no pixel needs a case of its own.
inline __m128i OverStraight(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The alpha lane blends 255 * a: a + (da * inv) / 255 with one rounding, as the scalar code has it.
    const __m128i colours = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i s255 = _mm_or_si128(_mm_and_si128(s, colours), _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s255, a), _mm_mullo_epi16(d, inv)));
}

inline __m128i OverPremultiplied(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inv)));  // saturated when packed
}

}  // namespace
#endif

void Fill(uint32_t* out, int n, uint32_t value) {
    // Long runs (a sky's rows, a panel, a clear) go to the C library's wide-character fill, which stores as
    // wide as the processor it runs on allows; short ones are not worth the call.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    if (n >= 64) {
        std::wmemset(reinterpret_cast<wchar_t*>(out), static_cast<wchar_t>(value), static_cast<size_t>(n));
        return;
    }
    int i = 0;
#ifdef QV_SPANS_SSE2
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 8 <= n; i += 8) {
        Store(out + i, v);
        Store(out + i + 4, v);
    }
    if (i + 4 <= n) {
        Store(out + i, v);
        i += 4;
    }
#endif
    for (; i < n; ++i) out[i] = value;
}

void BlendColor(uint32_t* out, int n, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 0 || n <= 0) return;
    if (a == 255) {
        Fill(out, n, Pack(255, r, g, b));
        return;
    }
    int i = 0;
#ifdef QV_SPANS_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - a));
    // The colour's share with Div255's rounding 128 added: at most 255 * 255 + 128 with the pixel's.
    const auto lane = [a](uint32_t c) { return static_cast<short>(c * a + 128); };
    const __m128i src =
        _mm_setr_epi16(lane(b), lane(g), lane(r), lane(255), lane(b), lane(g), lane(r), lane(255));
    const auto blend4 = [&](uint32_t * p) __attribute__((always_inline)) {
        const __m128i d = Load(p);
        const __m128i lo =
            Div255x8Rounded(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), src));
        const __m128i hi =
            Div255x8Rounded(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), src));
        Store(p, _mm_packus_epi16(lo, hi));
    };
    for (; i + 8 <= n; i += 8) {  // two at a time: large translucent shapes spend their time here
        blend4(out + i);
        blend4(out + i + 4);
    }
    if (i + 4 <= n) {
        blend4(out + i);
        i += 4;
    }
#endif
    for (; i < n; ++i) BlendStraight(out[i], a, r, g, b);
}

void FillGradient(uint32_t* out, int n, int32_t r, int32_t g, int32_t b, int32_t sr, int32_t sg, int32_t sb) {
    int i = 0;
#ifdef QV_SPANS_SSE2
    // The rounding half added once at the start (integer sums come out the same in any order); then each
    // channel's (v >> 16) << shift is v masked or shifted once, as Pack's 32-bit shifts have it.
    constexpr int32_t HALF = 32768;
    __m128i vr = Ramp(r + HALF, sr), vg = Ramp(g + HALF, sg), vb = Ramp(b + HALF, sb);
    const __m128i dr = _mm_set1_epi32(4 * sr), dg = _mm_set1_epi32(4 * sg), db = _mm_set1_epi32(4 * sb);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i high = _mm_set1_epi32(static_cast<int>(0xffff0000u)), aboveByte = _mm_set1_epi32(~0xff);
    for (; i + 4 <= n; i += 4) {
        const __m128i red = _mm_and_si128(vr, high);                            // (vr >> 16) << 16
        const __m128i green = _mm_and_si128(_mm_srli_epi32(vg, 8), aboveByte);  // (vg >> 16) << 8
        const __m128i blue = _mm_srli_epi32(vb, 16);
        Store(out + i, _mm_or_si128(_mm_or_si128(opaque, red), _mm_or_si128(green, blue)));
        vr = _mm_add_epi32(vr, dr), vg = _mm_add_epi32(vg, dg), vb = _mm_add_epi32(vb, db);
    }
    r += i * sr, g += i * sg, b += i * sb;
#endif
    for (; i < n; ++i, r += sr, g += sg, b += sb)
        out[i] = Pack(255, static_cast<uint32_t>(r + 32768) >> 16, static_cast<uint32_t>(g + 32768) >> 16,
                      static_cast<uint32_t>(b + 32768) >> 16);
}

void BlendGradient(uint32_t* out, int n, int32_t a, int32_t r, int32_t g, int32_t b, int32_t sa, int32_t sr,
                   int32_t sg, int32_t sb) {
    int i = 0;
#ifdef QV_SPANS_SSE2
    // The rounding half added once at the start; each four pixels' stepped colour is packed as texels are
    // and blended over them as BlitTexels blends texels, sixteen-bit lanes two pixels a register.
    constexpr int32_t HALF = 32768;
    __m128i va = Ramp(a + HALF, sa), vr = Ramp(r + HALF, sr), vg = Ramp(g + HALF, sg),
            vb = Ramp(b + HALF, sb);
    const __m128i da4 = _mm_set1_epi32(4 * sa), dr4 = _mm_set1_epi32(4 * sr), dg4 = _mm_set1_epi32(4 * sg),
                  db4 = _mm_set1_epi32(4 * sb);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i s = PackLanes(_mm_srli_epi32(va, 16), _mm_srli_epi32(vr, 16), _mm_srli_epi32(vg, 16),
                                    _mm_srli_epi32(vb, 16));
        const __m128i d = Load(out + i);
        const __m128i lo = OverStraight(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = OverStraight(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        Store(out + i, _mm_packus_epi16(lo, hi));
        va = _mm_add_epi32(va, da4), vr = _mm_add_epi32(vr, dr4), vg = _mm_add_epi32(vg, dg4),
        vb = _mm_add_epi32(vb, db4);
    }
    a += i * sa, r += i * sr, g += i * sg, b += i * sb;
#endif
    for (; i < n; ++i, r += sr, g += sg, b += sb, a += sa)
        BlendStraight(out[i], static_cast<uint32_t>(a + 32768) >> 16, static_cast<uint32_t>(r + 32768) >> 16,
                      static_cast<uint32_t>(g + 32768) >> 16, static_cast<uint32_t>(b + 32768) >> 16);
}

void BlendAlphaRamp(uint32_t* out, int n, int32_t a, int32_t step, uint32_t r, uint32_t g, uint32_t b) {
    int i = 0;
#ifdef QV_SPANS_SSE2
    // Each pixel's alpha beside its own copy of the colour, two pixels a register; the alpha lane blends
    // 255 * a as BlendStraight does.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi32(32768);
    const short sr = static_cast<short>(r), sg = static_cast<short>(g), sb = static_cast<short>(b);
    const __m128i colour = _mm_setr_epi16(sb, sg, sr, 255, sb, sg, sr, 255);
    __m128i alpha = Ramp(a, step);
    const __m128i alphaStep = _mm_set1_epi32(4 * step);
    for (; i + 4 <= n; i += 4) {
        const __m128i bytes = _mm_srli_epi32(_mm_add_epi32(alpha, half), 16);
        alpha = _mm_add_epi32(alpha, alphaStep);
        const __m128i pairs = _mm_packs_epi32(bytes, bytes);         // a0 a1 a2 a3 ...
        const __m128i doubled = _mm_unpacklo_epi16(pairs, pairs);    // a0 a0 a1 a1 a2 a2 a3 a3
        const __m128i lowA = _mm_unpacklo_epi32(doubled, doubled);   // a0 x4, a1 x4
        const __m128i highA = _mm_unpackhi_epi32(doubled, doubled);  // a2 x4, a3 x4
        const __m128i d = Load(out + i);
        const __m128i lo =
            Div255x8(_mm_add_epi16(_mm_mullo_epi16(colour, lowA),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, lowA))));
        const __m128i hi =
            Div255x8(_mm_add_epi16(_mm_mullo_epi16(colour, highA),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, highA))));
        Store(out + i, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) BlendStraight(out[i], static_cast<uint32_t>(a + i * step + 32768) >> 16, r, g, b);
}

namespace {

void BlitFadedTexels(uint32_t* out, const uint32_t* texels, int n, bool premultiplied, uint32_t fade) {
    int i = 0;
#ifdef QV_SPANS_SSE2
    const __m128i zero = _mm_setzero_si128();
    // Straight alpha fades the alpha alone; premultiplied colour fades with it.
    const short f = static_cast<short>(fade);
    const __m128i scale =
        premultiplied ? _mm_set1_epi16(f) : _mm_setr_epi16(255, 255, 255, f, 255, 255, 255, f);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(texels + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        const __m128i d = Load(out + i);
        // x * 255 / 255 is x again, so the lanes that keep their value come out as they went in.
        const __m128i sLo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), scale));
        const __m128i sHi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), scale));
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        const __m128i lo = premultiplied ? OverPremultiplied(sLo, dLo) : OverStraight(sLo, dLo);
        const __m128i hi = premultiplied ? OverPremultiplied(sHi, dHi) : OverStraight(sHi, dHi);
        Store(out + i, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = texels[i];
        uint32_t sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
        if (premultiplied) {
            sa = Div255(sa * fade), sr = Div255(sr * fade), sg = Div255(sg * fade), sb = Div255(sb * fade);
            BlendPremultiplied(out[i], sa, sr, sg, sb);
        } else {
            BlendStraight(out[i], Div255(sa * fade), sr, sg, sb);
        }
    }
}

}  // namespace

void BlitTexels(uint32_t* out, const uint32_t* texels, int n, bool premultiplied, uint32_t fade) {
    if (fade != 255) {
        BlitFadedTexels(out, texels, n, premultiplied, fade);
        return;
    }
    int i = 0;
#ifdef QV_SPANS_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(texels + i);
        // Runs of solid or clear texels (most of a glyph or a painted layer) cost a compare.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF) {
            Store(out + i, s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        const __m128i d = Load(out + i);
        const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        const __m128i lo = premultiplied ? OverPremultiplied(sLo, dLo) : OverStraight(sLo, dLo);
        const __m128i hi = premultiplied ? OverPremultiplied(sHi, dHi) : OverStraight(sHi, dHi);
        Store(out + i, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t texel = texels[i];
        const uint32_t sa = texel >> 24;
        if (sa == 255) {
            out[i] = texel;
        } else if (texel != 0) {
            if (premultiplied)
                BlendPremultiplied(out[i], sa, (texel >> 16) & 255, (texel >> 8) & 255, texel & 255);
            else
                BlendStraight(out[i], sa, (texel >> 16) & 255, (texel >> 8) & 255, texel & 255);
        }
    }
}

}  // namespace qv::spans
