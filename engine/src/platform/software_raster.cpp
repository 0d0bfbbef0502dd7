#include "platform/software_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pixel_spans.h"

namespace qv {

struct SoftwareRaster::Texture {
    int width = 0;
    int height = 0;
    bool linear = false;
    bool premultiplied = false;    // a render target: colours already carry their alpha
    std::vector<uint32_t> pixels;  // ARGB, like the screen

    // Runs of a row whose texels are all one value (a sky's band of colour, the clear air above a layer's
    // hills): blitted as a fill, or skipped, without reading them; runs of solid texels (the body of a
    // layer's hills, a photo) copied as they are. Worked out again after the texture is drawn into.
    static constexpr int RUN = 64;
    enum RunKind : uint8_t { MIXED, UNIFORM, SOLID };  // SOLID: every texel's alpha 255, not all alike
    mutable std::vector<uint32_t> runValue;            // RUN texels at a time, row by row
    mutable std::vector<uint8_t> runKind;
    mutable bool runsStale = true;
    int runsPerRow() const { return (width + RUN - 1) / RUN; }
    void FindUniformRuns() const {
        runsStale = false;
        const int runs = runsPerRow();
        runValue.resize(static_cast<size_t>(height) * runs);
        runKind.resize(static_cast<size_t>(height) * runs);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = &pixels[static_cast<size_t>(y) * width];
            for (int r = 0; r < runs; ++r) {
                const int begin = r * RUN, end = std::min(width, begin + RUN);
                const uint32_t first = row[begin];
                int alike = begin + 1;
                while (alike < end && row[alike] == first) ++alike;
                int solid = begin;
                while (alike < end && solid < end && row[solid] >> 24 == 255) ++solid;
                runValue[static_cast<size_t>(y) * runs + r] = first;
                runKind[static_cast<size_t>(y) * runs + r] = alike == end   ? UNIFORM
                                                             : solid == end ? SOLID
                                                                            : MIXED;
            }
        }
    }
};

namespace {

using spans::BlendPremultiplied;
using spans::BlendStraight;
using spans::Div255;
using spans::Pack;

inline uint32_t ToByte(float v) {
    return v <= 0.0f ? 0u : v >= 255.0f ? 255u : static_cast<uint32_t>(v + 0.5f);
}

// A value across the triangle as a plane: f(x, y) = f0 + dx (x - x0) + dy (y - y0).
struct Plane {
    float f0, dx, dy;
    float At(float x, float y, float x0, float y0) const { return f0 + dx * (x - x0) + dy * (y - y0); }
};

Plane MakePlane(float f0, float f1, float f2, float ex1, float ey1, float ex2, float ey2, float invArea) {
    return {f0, ((f1 - f0) * ey2 - (f2 - f0) * ey1) * invArea, ((f2 - f0) * ex1 - (f1 - f0) * ex2) * invArea};
}

// Texels [tx, tx + n) of row ty one to one over n pixels, faded by `fade`: runs of clear texels skipped,
// of one solid texel filled, of solid texels copied, the rest blended.
void BlitRow(uint32_t* out, const SoftwareRaster::Texture& t, int ty, int tx, int n, uint32_t fade) {
    using Texture = SoftwareRaster::Texture;
    constexpr int RUN = Texture::RUN;
    const size_t first = static_cast<size_t>(ty) * t.runsPerRow();
    const uint8_t* runKind = &t.runKind[first];
    const uint32_t* value = &t.runValue[first];
    const uint32_t* src = &t.pixels[static_cast<size_t>(ty) * t.width];
    enum class Run { Blend, Skip, Fill, Copy };
    const auto kind = [&](int r) {
        if (runKind[r] == Texture::SOLID) return fade == 255 ? Run::Copy : Run::Blend;
        if (runKind[r] == Texture::MIXED) return Run::Blend;
        if (value[r] == 0) return Run::Skip;  // clear texels leave the pixels as they were
        return fade == 255 && value[r] >> 24 == 255 ? Run::Fill : Run::Blend;
    };
    const int end = tx + n;
    for (int x = tx; x < end;) {
        int r = x / RUN, next = std::min(end, (r + 1) * RUN);
        const Run k = kind(r);
        const uint32_t v = value[r];
        // Neighbouring runs that go the same way make one call.
        while (next < end && kind(r + 1) == k && (k != Run::Fill || value[r + 1] == v))
            next = std::min(end, (++r + 1) * RUN);
        if (k == Run::Fill)
            spans::Fill(out + (x - tx), next - x, v);
        else if (k == Run::Copy)  // a solid texel replaces the pixel
            std::memcpy(out + (x - tx), src + x, sizeof(uint32_t) * static_cast<size_t>(next - x));
        else if (k == Run::Blend)
            spans::BlitTexels(out + (x - tx), src + x, next - x, t.premultiplied, fade);
        x = next;
    }
}

uint32_t SampleNearest(const SoftwareRaster::Texture& t, float u, float v) {
    int x = std::clamp(spans::FloorToInt(u * t.width), 0, t.width - 1);
    int y = std::clamp(spans::FloorToInt(v * t.height), 0, t.height - 1);
    return t.pixels[static_cast<size_t>(y) * t.width + x];
}

// The texel cell a bilinear sample at (u, v) starts from: its lower texel on each axis.
inline int CellX(const SoftwareRaster::Texture& t, float u) {
    return spans::FloorToInt(u * t.width - 0.5f);
}
inline int CellY(const SoftwareRaster::Texture& t, float v) {
    return spans::FloorToInt(v * t.height - 0.5f);
}

// `inside`: the caller knows the sample's whole cell lies in the texture (0 <= cell < size - 1 on both
// axes), so no edge is clamped and the floor is a plain truncation of a value that is not negative.
template <bool inside = false>
uint32_t SampleLinear(const SoftwareRaster::Texture& t, float u, float v) {
    float fx = u * t.width - 0.5f, fy = v * t.height - 0.5f;
    int x0 = inside ? static_cast<int>(fx) : spans::FloorToInt(fx);
    int y0 = inside ? static_cast<int>(fy) : spans::FloorToInt(fy);
    const float flx = static_cast<float>(x0), fly = static_cast<float>(y0);
    uint32_t wx = static_cast<uint32_t>((fx - flx) * 256.0f), wy = static_cast<uint32_t>((fy - fly) * 256.0f);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (!inside) {
        x1 = std::clamp(x1, 0, t.width - 1), y1 = std::clamp(y1, 0, t.height - 1);
        x0 = std::clamp(x0, 0, t.width - 1);
        y0 = std::clamp(y0, 0, t.height - 1);
    }
    const uint32_t* row0 = &t.pixels[static_cast<size_t>(y0) * t.width];
    const uint32_t* row1 = &t.pixels[static_cast<size_t>(y1) * t.width];
    const uint32_t p00 = row0[x0], p10 = row0[x1], p01 = row1[x0], p11 = row1[x1];
    // Each channel is (sum of texel * (256 - wx or wx) * (256 - wy or wy) + 2^15) >> 16: an exact integer sum
    // under 2^24, so it comes out the same whichever way it is added up.
#ifdef __SSE2__
    // The four channels side by side: the texels along x weighed in 16-bit pairs, then the two rows mixed in
    // floats, exact for integers under 2^24.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsX = _mm_set1_epi32(static_cast<int>((wx << 16) | (256 - wx)));
    const __m128i top =
        _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                           _mm_cvtsi32_si128(static_cast<int>(p10))),
                                         zero),
                       weightsX);
    const __m128i bottom =
        _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                                           _mm_cvtsi32_si128(static_cast<int>(p11))),
                                         zero),
                       weightsX);
    const __m128 mixed =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(top), _mm_set1_ps(static_cast<float>(256 - wy))),
                              _mm_mul_ps(_mm_cvtepi32_ps(bottom), _mm_set1_ps(static_cast<float>(wy)))),
                   _mm_set1_ps(32768.0f));
    const __m128i channels = _mm_srli_epi32(_mm_cvttps_epi32(mixed), 16);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, zero), zero);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
#else
    // Two channels at a time, each in a 32-bit half of a 64-bit word: every sum stays below 2^32, so the
    // halves never carry into each other and each channel comes out as it would alone.
    const auto low = [](uint32_t p) { return (p & 255u) | (static_cast<uint64_t>((p >> 16) & 255u) << 32); };
    const auto high = [](uint32_t p) { return ((p >> 8) & 255u) | (static_cast<uint64_t>(p >> 24) << 32); };
    const auto mix = [&](uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
        const uint64_t top = a * (256 - wx) + b * wx, bottom = c * (256 - wx) + d * wx;
        return ((top * (256 - wy) + bottom * wy + 0x0000800000008000ull) >> 16) & 0x000000FF000000FFull;
    };
    const uint64_t lo = mix(low(p00), low(p10), low(p01), low(p11));
    const uint64_t hi = mix(high(p00), high(p10), high(p01), high(p11));
    return static_cast<uint32_t>(lo & 255u) | static_cast<uint32_t>(lo >> 32) << 16 |
           static_cast<uint32_t>(hi & 255u) << 8 | static_cast<uint32_t>(hi >> 32) << 24;
#endif
}

// Bilinear samples of pixels [first, first + n) of the row whose pixel 0 has its centre at (px0, py), every
// one's cell wholly inside the texture: SampleLinear<true> of each pixel's (u, v) from the planes, into out.
void SampleLinearInsideRow(const SoftwareRaster::Texture& t, const Plane& pu, const Plane& pv, float x0,
                           float y0, float px0, float py, int first, int n, uint32_t* out) {
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time. Each lane does the sums of Plane::At and SampleLinear in their order (the vector
    // unit rounds every one as the scalar code does), so u, v, the cells and the weights are the very ones;
    // the channels are exact integer sums either way.
    const __m128 fu0 = _mm_set1_ps(pu.f0), fudx = _mm_set1_ps(pu.dx), fuRow = _mm_set1_ps(pu.dy * (py - y0));
    const __m128 fv0 = _mm_set1_ps(pv.f0), fvdx = _mm_set1_ps(pv.dx), fvRow = _mm_set1_ps(pv.dy * (py - y0));
    const __m128 originX = _mm_set1_ps(x0), width = _mm_set1_ps(static_cast<float>(t.width)),
                 height = _mm_set1_ps(static_cast<float>(t.height)), half = _mm_set1_ps(0.5f),
                 scale = _mm_set1_ps(256.0f), round = _mm_set1_ps(32768.0f);
    const __m128i full = _mm_set1_epi32(256), zero = _mm_setzero_si128();
    const uint32_t* texels = t.pixels.data();
    const auto pair = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    for (; i + 4 <= n; i += 4) {
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3));
        const __m128 x = _mm_add_ps(_mm_set1_ps(px0), _mm_cvtepi32_ps(index));
        const __m128 dx = _mm_sub_ps(x, originX);
        const __m128 u = _mm_add_ps(_mm_add_ps(fu0, _mm_mul_ps(fudx, dx)), fuRow);
        const __m128 v = _mm_add_ps(_mm_add_ps(fv0, _mm_mul_ps(fvdx, dx)), fvRow);
        const __m128 fx = _mm_sub_ps(_mm_mul_ps(u, width), half),
                     fy = _mm_sub_ps(_mm_mul_ps(v, height), half);
        const __m128i cx = _mm_cvttps_epi32(fx), cy = _mm_cvttps_epi32(fy);
        const __m128i wx = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(fx, _mm_cvtepi32_ps(cx)), scale));
        const __m128i wy = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(fy, _mm_cvtepi32_ps(cy)), scale));
        // (wx << 16) | (256 - wx): the two texels along x weighed in one multiply-add.
        const __m128i weightsX = _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(full, wx));
        const __m128 below = _mm_cvtepi32_ps(wy), above = _mm_cvtepi32_ps(_mm_sub_epi32(full, wy));
        alignas(16) int cxs[4], cys[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cxs), cx);
        _mm_store_si128(reinterpret_cast<__m128i*>(cys), cy);
        __m128i channels[4];
        const auto sample = [&](int k, __m128i wk, __m128 abovek, __m128 belowk)
            __attribute__((always_inline)) {
            const uint32_t* p = texels + static_cast<size_t>(cys[k]) * t.width + cxs[k];
            // [p00 p01 p10 p11], then each channel of p00 beside p10's, and of p01 beside p11's.
            const __m128i four = _mm_unpacklo_epi32(pair(p), pair(p + t.width));
            const __m128i bytes = _mm_unpacklo_epi8(four, _mm_srli_si128(four, 8));
            const __m128i top = _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), wk);
            const __m128i bottom = _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), wk);
            const __m128 mixed = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(top), abovek),
                                                       _mm_mul_ps(_mm_cvtepi32_ps(bottom), belowk)),
                                            round);
            channels[k] = _mm_srli_epi32(_mm_cvttps_epi32(mixed), 16);
        };
        sample(0, _mm_shuffle_epi32(weightsX, 0x00), _mm_shuffle_ps(above, above, 0x00),
               _mm_shuffle_ps(below, below, 0x00));
        sample(1, _mm_shuffle_epi32(weightsX, 0x55), _mm_shuffle_ps(above, above, 0x55),
               _mm_shuffle_ps(below, below, 0x55));
        sample(2, _mm_shuffle_epi32(weightsX, 0xAA), _mm_shuffle_ps(above, above, 0xAA),
               _mm_shuffle_ps(below, below, 0xAA));
        sample(3, _mm_shuffle_epi32(weightsX, 0xFF), _mm_shuffle_ps(above, above, 0xFF),
               _mm_shuffle_ps(below, below, 0xFF));
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(channels[0], channels[1]),
                                                _mm_packs_epi32(channels[2], channels[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
#endif
    for (; i < n; ++i) {
        const float x = px0 + static_cast<float>(first + i);
        out[i] = SampleLinear<true>(t, pu.At(x, py, x0, y0), pv.At(x, py, x0, y0));
    }
}

}  // namespace

SoftwareRaster::SoftwareRaster(SDL_Surface* screen) {
    screen_ = {static_cast<uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch / 4};
    target_ = screen_;
    SetClip(nullptr);
}

SoftwareRaster::~SoftwareRaster() = default;

void SoftwareRaster::SetScreen(SDL_Surface* screen) {
    const bool onScreen = target_.pixels == screen_.pixels;
    screen_ = {static_cast<uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch / 4};
    if (onScreen) target_ = screen_;
    SetClip(clipped_ ? &clip_ : nullptr);
    base_.Drop();
}

bool SoftwareRaster::KeepBase() {
    return target_.pixels == screen_.pixels &&
           base_.Keep(screen_.pixels, screen_.width, screen_.height, screen_.pitch);
}

bool SoftwareRaster::RestoreBase(const SDL_Rect& rect) {
    return target_.pixels == screen_.pixels &&
           base_.PutBack(screen_.pixels, screen_.width, screen_.height, screen_.pitch, rect);
}

BackendTexture SoftwareRaster::CreateTexture(int width, int height, const uint8_t* rgba, bool linear) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    auto* t = new Texture;
    t->width = width;
    t->height = height;
    t->linear = linear;
    t->pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < t->pixels.size(); ++i) {
        const uint8_t* p = rgba + 4 * i;
        t->pixels[i] = Pack(p[3], p[0], p[1], p[2]);
    }
    return t;
}

BackendTexture SoftwareRaster::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* t = new Texture;
    t->width = width;
    t->height = height;
    t->premultiplied = true;
    t->pixels.assign(static_cast<size_t>(width) * height, 0u);
    return t;
}

void SoftwareRaster::DestroyTexture(BackendTexture texture) {
    delete static_cast<Texture*>(texture);
}

void SoftwareRaster::SetTarget(BackendTexture target) {
    targetTexture_ = static_cast<Texture*>(target);
    if (auto* t = targetTexture_)
        target_ = {t->pixels.data(), t->width, t->height, t->width};
    else
        target_ = screen_;
    SetClip(clipped_ ? &clip_ : nullptr);
}

void SoftwareRaster::SetClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    clipX0_ = clip ? std::max(0, clip->x) : 0;
    clipY0_ = clip ? std::max(0, clip->y) : 0;
    clipX1_ = clip ? std::min(target_.width, clip->x + clip->w) : target_.width;
    clipY1_ = clip ? std::min(target_.height, clip->y + clip->h) : target_.height;
}

void SoftwareRaster::Clear(SDL_Color c) {
    // Like SDL's, a clear ignores the clip rectangle.
    const uint32_t value = Pack(c.a, c.r, c.g, c.b);
    if (targetTexture_) targetTexture_->runsStale = true;
    for (int y = 0; y < target_.height; ++y) {
        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch;
        spans::Fill(row, target_.width, value);
    }
}

bool SoftwareRaster::ReadAlpha(BackendTexture target, int width, int height, std::vector<uint8_t>& alpha) {
    const auto* t = static_cast<const Texture*>(target);
    if (!t || t->width != width || t->height != height) return false;
    alpha.resize(t->pixels.size());
    for (size_t i = 0; i < t->pixels.size(); ++i) alpha[i] = static_cast<uint8_t>(t->pixels[i] >> 24);
    return true;
}

bool SoftwareRaster::CopyTexture(BackendTexture texture, TextureCopy& out) {
    const auto* t = static_cast<const Texture*>(texture);
    if (!t) return false;
    out.width = t->width;
    out.height = t->height;
    out.linear = t->linear;
    out.target = t->premultiplied;
    out.argb = t->pixels;
    return true;
}

bool SoftwareRaster::FillTarget(BackendTexture target, int width, int height, const uint32_t* argb) {
    auto* t = static_cast<Texture*>(target);
    if (!t || !t->premultiplied || t->width != width || t->height != height || !argb) return false;
    t->pixels.assign(argb, argb + t->pixels.size());
    t->runsStale = true;
    return true;
}

// Opaque draws blend to the same pixels as any other here (an opaque texel replaces what is under it).
void SoftwareRaster::Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount, bool /*opaque*/) {
    const Texture* tex = static_cast<const Texture*>(texture);
    if (targetTexture_) targetTexture_->runsStale = true;
    if (tex && tex->runsStale) tex->FindUniformRuns();
    auto valid = [&](int i) { return indices[i] >= 0 && indices[i] < vertexCount; };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!valid(i) || !valid(i + 1) || !valid(i + 2)) continue;
        // A fan of one colour over a convex outline (a button, a disc) is filled row by row as one shape.
        // At least four triangles chained round the first one's first corner; checked here first, as most
        // triangles (a rim's strip of them) are no fan. A rim's quad starts like one, two triangles on a
        // corner, so the third and fourth are asked for too.
        const int* t = indices + i;
        if (!tex && i + 11 < indexCount && t[3] == t[0] && t[4] == t[2] && t[6] == t[0] && t[9] == t[0]) {
            const int used = Fan(vertices, vertexCount, indices + i, indexCount - i);
            if (used > 0) {
                i += used - 3;
                continue;
            }
        }
        // Two triangles that make an upright rectangle (fills, blits, text) are filled row by row at once:
        // the first one has a right angle between an upright and a level side.
        const SDL_FPoint &a = vertices[t[0]].position, &b = vertices[t[1]].position,
                         &c = vertices[t[2]].position;
        const bool upright =
            (a.x == b.x || a.x == c.x || b.x == c.x) && (a.y == b.y || a.y == c.y || b.y == c.y);
        if (upright && i + 5 < indexCount && valid(i + 3) && valid(i + 4) && valid(i + 5)) {
            const SDL_Vertex* six[6];
            for (int k = 0; k < 6; ++k) six[k] = &vertices[indices[i + k]];
            if (Rectangle(tex, six)) {
                i += 3;
                continue;
            }
        }
        Triangle(tex, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
}

int SoftwareRaster::Fan(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    constexpr int MIN_TRIANGLES = 4;
    constexpr int MAX_TRIANGLES = 512;
    const int c = indices[0];
    int m = 0;
    bool closed = false;
    while (m < MAX_TRIANGLES && 3 * m + 2 < indexCount && !closed) {
        const int* t = indices + 3 * m;
        if (t[0] != c || t[1] < 0 || t[1] >= vertexCount || t[2] < 0 || t[2] >= vertexCount) break;
        if (m > 0 && t[1] != indices[3 * (m - 1) + 2]) break;
        ++m;
        closed = t[2] == indices[1];
    }
    if (m < MIN_TRIANGLES) return 0;
    const SDL_Color colour = vertices[c].color;
    const SDL_FPoint centre = vertices[c].position;
    // The outline in order: the chain of the fan, and the centre itself when the fan does not close.
    SDL_FPoint outline[MAX_TRIANGLES + 2];
    int n = 0;
    if (!closed) outline[n++] = centre;
    outline[n++] = vertices[indices[1]].position;
    float sign = 0.0f;
    for (int k = 0; k < m; ++k) {
        const SDL_Vertex &a = vertices[indices[3 * k + 1]], &b = vertices[indices[3 * k + 2]];
        if (std::memcmp(&a.color, &colour, sizeof colour) != 0 ||
            std::memcmp(&b.color, &colour, sizeof colour) != 0)
            return 0;
        // Every triangle turning the same way round the centre: they tile the outline without overlapping.
        const float area = (a.position.x - centre.x) * (b.position.y - centre.y) -
                           (b.position.x - centre.x) * (a.position.y - centre.y);
        if (!(std::fabs(area) > 1e-8f)) return 0;
        const float s = area > 0.0f ? 1.0f : -1.0f;
        if (sign != 0.0f && s != sign) return 0;
        sign = s;
        if (!closed || k + 1 < m) outline[n++] = b.position;
    }
    if (std::memcmp(&vertices[c].color, &colour, sizeof colour) != 0) return 0;
    // Convex, and once round: every corner turns the same way and the outline goes down and up only once.
    int turnsOfY = 0;
    for (int k = 0; k < n; ++k) {
        const SDL_FPoint p0 = outline[k], p1 = outline[(k + 1) % n], p2 = outline[(k + 2) % n];
        const float cross = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
        if (cross * sign < 0.0f) return 0;
        if ((p1.y - p0.y) * (p2.y - p1.y) < 0.0f) ++turnsOfY;
    }
    if (turnsOfY > 2) return 0;
    if (sign < 0.0f) std::reverse(outline, outline + n);  // the winding the triangles are drawn in

    // The outline's edges as the triangles have them: each sloped edge from its top end, with its slope; a
    // horizontal edge decides rows on it by its direction.
    struct Edge {
        float x, y, bottom, slope;
    };
    // Each side's edges from the top down, so a row looks only at the few that reach down to it.
    Edge lefts[MAX_TRIANGLES + 2], rights[MAX_TRIANGLES + 2];
    int leftCount = 0, rightCount = 0;
    struct Flat {
        float y, dx;
    };
    Flat flats[MAX_TRIANGLES + 2];
    int flatCount = 0;
    float minY = outline[0].y, maxY = outline[0].y;
    for (int k = 0; k < n; ++k) {
        const SDL_FPoint a = outline[k], b = outline[(k + 1) % n];
        minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        if (a.y == b.y) {
            flats[flatCount++] = {a.y, b.x - a.x};
            continue;
        }
        const bool forward = a.y < b.y;
        const SDL_FPoint p = forward ? a : b, q = forward ? b : a;
        const Edge e{p.x, p.y, q.y, (q.x - p.x) / (q.y - p.y)};
        if (b.y < a.y)
            lefts[leftCount++] = e;
        else
            rights[rightCount++] = e;
    }
    const auto byTop = [](const Edge& a, const Edge& b) { return a.y < b.y; };
    std::sort(lefts, lefts + leftCount, byTop);
    std::sort(rights, rights + rightCount, byTop);
    // The edges a row may cross: [first, last) of a side, those begun above it less those ended above it
    // at the front (the rows go down, so an ended edge never counts again).
    struct Window {
        int first = 0, last = 0;
    };
    Window leftWindow, rightWindow;
    const auto crossings = [](const Edge* side, int count, Window& w, float py, auto&& take) {
        while (w.last < count && side[w.last].y <= py) ++w.last;
        while (w.first < w.last && side[w.first].bottom < py) ++w.first;
        for (int k = w.first; k < w.last; ++k) {
            const Edge& e = side[k];
            if (py < e.y || py > e.bottom) continue;
            take(e.x + (py - e.y) * e.slope);
        }
    };
    const int rowBegin = std::max(clipY0_, spans::CeilToInt(minY - 0.5f));
    const int rowEnd = std::min(clipY1_, spans::CeilToInt(maxY - 0.5f));
    const uint32_t value = Pack(255, colour.r, colour.g, colour.b);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        bool empty = false;
        for (int k = 0; k < flatCount; ++k) {
            if (flats[k].y != py) continue;
            if (!(flats[k].dx > 0.0f)) empty = true;
        }
        if (empty) continue;
        // The span's bounds are the same whatever order the crossings come in: a crossing that is not a
        // number is passed over either way, and a zero's sign is lost in the rounding below.
        float lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
        crossings(lefts, leftCount, leftWindow, py, [&](float t) { lo = std::max(lo, t); });
        crossings(rights, rightCount, rightWindow, py, [&](float t) { hi = std::min(hi, t); });
        if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
        int xBegin = spans::CeilToInt(lo - 0.5f);
        int xEnd = spans::FloorToInt(hi - 0.5f) + 1;
        if (static_cast<float>(xEnd - 1) + 0.5f == hi)
            --xEnd;  // right edges leave out what they pass through
        xBegin = std::max(xBegin, clipX0_);
        xEnd = std::min(xEnd, clipX1_);
        if (xBegin >= xEnd) continue;
        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch + xBegin;
        if (colour.a == 255)
            spans::Fill(row, xEnd - xBegin, value);
        else
            spans::BlendColor(row, xEnd - xBegin, colour.a, colour.r, colour.g, colour.b);
    }
    return 3 * m;
}

bool SoftwareRaster::Rectangle(const Texture* tex, const SDL_Vertex* const six[6]) {
    // Two corners x and two corners y, each triangle on three different corners, the corner each one
    // leaves out opposite the other's: the two halves of a rectangle cut along a diagonal.
    float xs[2] = {six[0]->position.x, six[0]->position.x}, ys[2] = {six[0]->position.y, six[0]->position.y};
    for (int k = 1; k < 6; ++k) {
        const float x = six[k]->position.x, y = six[k]->position.y;
        if (x != xs[0] && x != xs[1]) {
            if (xs[0] != xs[1]) return false;
            xs[1] = x;
        }
        if (y != ys[0] && y != ys[1]) {
            if (ys[0] != ys[1]) return false;
            ys[1] = y;
        }
    }
    if (xs[0] == xs[1] || ys[0] == ys[1]) return false;
    if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
    if (ys[0] > ys[1]) std::swap(ys[0], ys[1]);
    int missing[2] = {0, 0};
    float us[2] = {0, 0}, vs[2] = {0, 0};
    bool uSeen[2] = {false, false}, vSeen[2] = {false, false};
    const SDL_Color c = six[0]->color;
    for (int t = 0; t < 2; ++t) {
        int corners = 0;
        for (int k = 3 * t; k < 3 * t + 3; ++k) {
            const SDL_Vertex& v = *six[k];
            if (std::memcmp(&v.color, &c, sizeof c) != 0) return false;
            const int cx = v.position.x == xs[1] ? 1 : 0, cy = v.position.y == ys[1] ? 1 : 0;
            corners |= 1 << (cx + 2 * cy);
            if (tex) {  // texture coordinates that follow the corners: u with x alone, v with y alone
                if (uSeen[cx] && us[cx] != v.tex_coord.x) return false;
                if (vSeen[cy] && vs[cy] != v.tex_coord.y) return false;
                us[cx] = v.tex_coord.x, vs[cy] = v.tex_coord.y, uSeen[cx] = vSeen[cy] = true;
            }
        }
        if (__builtin_popcount(corners) != 3) return false;
        missing[t] = __builtin_ctz(~corners & 15);
    }
    if ((missing[0] ^ missing[1]) != 3) return false;
    // A pixel centre on an edge is left to the triangles' own rule for sharing edges.
    auto onCentre = [](float v) { return v - 0.5f == std::floor(v - 0.5f); };
    if (onCentre(xs[0]) || onCentre(xs[1]) || onCentre(ys[0]) || onCentre(ys[1])) return false;
    const int spanBegin = spans::CeilToInt(xs[0] - 0.5f), spanEnd = spans::CeilToInt(xs[1] - 0.5f);
    const int x0 = std::max(spanBegin, clipX0_), x1 = std::min(spanEnd, clipX1_);
    const int y0 = std::max(spans::CeilToInt(ys[0] - 0.5f), clipY0_);
    const int y1 = std::min(spans::CeilToInt(ys[1] - 0.5f), clipY1_);
    if (!tex) {
        if (c.a == 0) return true;
        const uint32_t value = Pack(255, c.r, c.g, c.b);
        for (int y = y0; y < y1 && x0 < x1; ++y) {
            uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch + x0;
            if (c.a == 255)
                spans::Fill(row, x1 - x0, value);
            else
                spans::BlendColor(row, x1 - x0, c.a, c.r, c.g, c.b);
        }
        return true;
    }
    // Textures only untinted (faded or not) and one texel to a pixel, whole rows of texels (a cached layer, a
    // line of text), or a column of texels stretched across (a sky).
    if (c.r != 255 || c.g != 255 || c.b != 255) return false;
    if (tex->width == 1 && std::fabs(us[0]) < 1e6f && std::fabs(us[1]) < 1e6f)
        return c.a == 255 && Column(tex, six, x0, x1, y0, y1);
    const float w = xs[1] - xs[0], h = ys[1] - ys[0];
    const float du = (us[1] - us[0]) / w, dv = (vs[1] - vs[0]) / h;
    if (std::fabs(du * tex->width - 1.0f) >= 1e-3f || std::fabs(dv * tex->height - 1.0f) >= 1e-3f)
        return false;
    if (x0 >= x1 || y0 >= y1) return true;
    const auto texel = [&](int px) {
        return spans::FloorToInt((us[0] + (static_cast<float>(px) + 0.5f - xs[0]) * du) * tex->width);
    };
    const auto texelRow = [&](int py) {
        return spans::FloorToInt((vs[0] + (static_cast<float>(py) + 0.5f - ys[0]) * dv) * tex->height);
    };
    const int tx = texel(x0), n = x1 - x0;
    if (tx < 0 || tx + n > tex->width || texel(x1 - 1) != tx + n - 1) return false;
    if (texelRow(y0) < 0 || texelRow(y1 - 1) >= tex->height) return false;
    for (int y = y0; y < y1; ++y)
        BlitRow(target_.pixels + static_cast<size_t>(y) * target_.pitch + x0, *tex, texelRow(y), tx, n, c.a);
    return true;
}

namespace {

// A row of pixels all taking one texel (a stretched column's row, or a row inside one texel's reach).
void PaintRowWith(uint32_t* row, int n, uint32_t s, bool premultiplied) {
    const uint32_t sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    if (s == 0 || (sa == 0 && !premultiplied)) return;
    if (sa == 255)
        spans::Fill(row, n, s);
    else if (!premultiplied)
        spans::BlendColor(row, n, sa, sr, sg, sb);
    else
        for (int i = 0; i < n; ++i) BlendPremultiplied(row[i], sa, sr, sg, sb);
}

}  // namespace

bool SoftwareRaster::Column(const Texture* tex, const SDL_Vertex* const six[6], int x0, int x1, int y0,
                            int y1) {
    // Each triangle's v as a plane, worked out as Triangle does. Along a row v does not change (dx is 0, as
    // the corners of a rectangle make it), so each triangle paints its part of a row in one colour, the texel
    // or texel pair at its v: where both take the same, the whole row is that colour.
    Plane planes[2];
    for (int t = 0; t < 2; ++t) {
        const SDL_Vertex *a = six[3 * t], *b = six[3 * t + 1], *c = six[3 * t + 2];
        float ex1 = b->position.x - a->position.x, ey1 = b->position.y - a->position.y;
        float ex2 = c->position.x - a->position.x, ey2 = c->position.y - a->position.y;
        float area = ex1 * ey2 - ex2 * ey1;
        if (!(std::fabs(area) > 1e-8f)) return false;
        if (area < 0.0f) {
            std::swap(b, c);
            std::swap(ex1, ex2);
            std::swap(ey1, ey2);
            area = -area;
        }
        planes[t] =
            MakePlane(a->tex_coord.y, b->tex_coord.y, c->tex_coord.y, ex1, ey1, ex2, ey2, 1.0f / area);
        if (planes[t].dx != 0.0f) return false;
    }
    if (x0 >= x1 || y0 >= y1) return true;
    const auto sample = [&](int t, float py) {
        const SDL_Vertex& origin = *six[3 * t];
        const float u =
            origin.tex_coord.x;  // with one texel across, any u (short of a billion) samples alike
        const float v = planes[t].At(origin.position.x, py, origin.position.x, origin.position.y);
        return tex->linear ? SampleLinear(*tex, u, v) : SampleNearest(*tex, u, v);
    };
    const bool premultiplied = tex->premultiplied;
    const int clipY0 = clipY0_, clipY1 = clipY1_;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const uint32_t s = sample(0, py);
        if (s != sample(1, py)) {  // a row where the two differ (a rounding apart): each triangle draws it
            clipY0_ = y, clipY1_ = y + 1;
            Triangle(tex, *six[0], *six[1], *six[2]);
            Triangle(tex, *six[3], *six[4], *six[5]);
            clipY0_ = clipY0, clipY1_ = clipY1;
            continue;
        }
        PaintRowWith(target_.pixels + static_cast<size_t>(y) * target_.pitch + x0, x1 - x0, s, premultiplied);
    }
    return true;
}

void SoftwareRaster::Triangle(const Texture* tex, const SDL_Vertex& va, const SDL_Vertex& vb0,
                              const SDL_Vertex& vc0) {
    const SDL_Vertex* v0 = &va;
    const SDL_Vertex* v1 = &vb0;
    const SDL_Vertex* v2 = &vc0;
    // Outside the clip first: a frame redrawn in part passes over most of its triangles.
    const float minY = std::min({v0->position.y, v1->position.y, v2->position.y});
    const float maxY = std::max({v0->position.y, v1->position.y, v2->position.y});
    const float minX = std::min({v0->position.x, v1->position.x, v2->position.x});
    const float maxX = std::max({v0->position.x, v1->position.x, v2->position.x});
    // Pixel centres (y + 0.5) within [minY, maxY).
    const int rowBegin = std::max(clipY0_, spans::CeilToInt(minY - 0.5f));
    const int rowEnd = std::min(clipY1_, spans::CeilToInt(maxY - 0.5f));
    if (rowBegin >= rowEnd || maxX < clipX0_ || minX > clipX1_) return;
    float ex1 = v1->position.x - v0->position.x, ey1 = v1->position.y - v0->position.y;
    float ex2 = v2->position.x - v0->position.x, ey2 = v2->position.y - v0->position.y;
    float area = ex1 * ey2 - ex2 * ey1;
    if (!(std::fabs(area) > 1e-8f)) return;
    if (area < 0.0f) {  // one winding for the edge tests
        std::swap(v1, v2);
        std::swap(ex1, ex2);
        std::swap(ey1, ey2);
        area = -area;
    }
    const float x0 = v0->position.x, y0 = v0->position.y;

    const float inv = 1.0f / area;
    const SDL_Color c0 = v0->color, c1 = v1->color, c2 = v2->color;
    const bool flat = std::memcmp(&c0, &c1, sizeof c0) == 0 && std::memcmp(&c0, &c2, sizeof c0) == 0;
    const bool opaque = c0.a == 255 && c1.a == 255 && c2.a == 255;
    Plane pr{}, pg{}, pb{}, pa{}, pu{}, pv{};
    if (!flat) {
        // Untextured, a channel the corners share is never read from its plane (a rim's colour is one
        // colour fading out): only the others are worked out.
        if (tex || c0.r != c1.r || c0.r != c2.r) pr = MakePlane(c0.r, c1.r, c2.r, ex1, ey1, ex2, ey2, inv);
        if (tex || c0.g != c1.g || c0.g != c2.g) pg = MakePlane(c0.g, c1.g, c2.g, ex1, ey1, ex2, ey2, inv);
        if (tex || c0.b != c1.b || c0.b != c2.b) pb = MakePlane(c0.b, c1.b, c2.b, ex1, ey1, ex2, ey2, inv);
        if (tex || c0.a != c1.a || c0.a != c2.a) pa = MakePlane(c0.a, c1.a, c2.a, ex1, ey1, ex2, ey2, inv);
    }
    // A texture drawn one texel to one pixel, upright (text, cached layers, rectangle blits): whole rows
    // are copied texel by texel without filtering.
    bool oneToOne = false;
    if (tex) {
        pu = MakePlane(v0->tex_coord.x, v1->tex_coord.x, v2->tex_coord.x, ex1, ey1, ex2, ey2, inv);
        pv = MakePlane(v0->tex_coord.y, v1->tex_coord.y, v2->tex_coord.y, ex1, ey1, ex2, ey2, inv);
        oneToOne = std::fabs(pu.dx * tex->width - 1.0f) < 1e-3f &&
                   std::fabs(pv.dy * tex->height - 1.0f) < 1e-3f && std::fabs(pu.dy * tex->width) < 1e-3f &&
                   std::fabs(pv.dx * tex->height) < 1e-3f;
    }

    // The three edges as E(px) = A px + B at a row; inside is E >= 0 on edges whose A > 0 and E > 0 on the
    // others, so a pixel on an edge two triangles share is drawn by exactly one of them. Each sloped edge
    // keeps its endpoints in one fixed order (top first) and its slope from them, so the two triangles
    // sharing it find the very same crossing on every row; the division is done once, not once a row.
    // Edges running upwards bound the span from the left (pixel centres on them inside), the others from
    // the right (centres on them outside); a triangle has one or two of each, and an edge counted twice
    // bounds the span as once.
    struct Line {
        float x, y, slope;
        float At(float py) const { return x + (py - y) * slope; }
    };
    constexpr float INF = std::numeric_limits<float>::infinity();
    Line lefts[2] = {{-INF, 0, 0}, {-INF, 0, 0}}, rights[2] = {{INF, 0, 0}, {INF, 0, 0}};
    int leftCount = 0, rightCount = 0;
    struct Flat {
        float y, dx;
    };
    Flat flats[3];
    int flatCount = 0;
    const auto addEdge = [&](const SDL_FPoint& a, const SDL_FPoint& b) __attribute__((always_inline)) {
        if (b.y == a.y) {  // horizontal: the whole row is on one side
            flats[flatCount++] = {a.y, b.x - a.x};
            return;
        }
        const bool forward = a.y < b.y;
        const SDL_FPoint &p = forward ? a : b, &q = forward ? b : a;
        const Line line{p.x, p.y, (q.x - p.x) / (q.y - p.y)};
        if (b.y < a.y)
            lefts[std::min(leftCount++, 1)] = line;
        else
            rights[std::min(rightCount++, 1)] = line;
    };
    addEdge(v0->position, v1->position);
    addEdge(v1->position, v2->position);
    addEdge(v2->position, v0->position);
    if (leftCount == 1) lefts[1] = lefts[0];
    if (rightCount == 1) rights[1] = rights[0];
    // A horizontal edge leaves out a row where B = dx (y + 0.5 - edge y) is below 0, or 0 on an edge running
    // leftwards. B is monotonic down the rows (each sum rounds monotonically) and the test a threshold on
    // it, so when the first and the last row are both in, every row is: a triangle's own level top or
    // bottom (the usual case) then costs no test a row.
    const auto flatCovers = [](const Flat& f, int y) {
        const float B = f.dx * (static_cast<float>(y) + 0.5f - f.y);
        return !(B < 0.0f || (B == 0.0f && !(f.dx > 0.0f)));
    };
    {
        int kept = 0;
        for (int k = 0; k < flatCount; ++k)
            if (!flatCovers(flats[k], rowBegin) || !flatCovers(flats[k], rowEnd - 1))
                flats[kept++] = flats[k];
        flatCount = kept;
    }
    const bool hiExclusive = rightCount > 0;
    // The pixels of row y the triangle covers, [begin, end) before the clip; false for none.
    // The span comes from the edges alone and is cut to the clip after, so that a clip never changes which
    // pixels inside it a triangle covers (a frame redrawn in part matches the frame drawn whole). A crossing
    // that is not a number (an edge all but level) bounds nothing. Pixels x with centre x + 0.5 in [lo, hi),
    // within a range that converts to int as it is.
#ifdef __SSE2__
    // Rows are asked for in order, most of them a pixel or two of a shape's feathered rim, so they are
    // worked out four at a time: each lane does the sums of the row-by-row code below in the same order, and
    // the vector unit rounds each as the scalar one does, so the spans are the very same. (std::max(a, b) is
    // _mm_max_ps(b, a), and std::min(a, b) _mm_min_ps(b, a), NaN included.)
    int blockY = rowBegin, blockRows = 0;
    alignas(16) int blockBegin[4], blockEnd[4];
    bool blockCovered[4] = {true, true, true, true};
    struct Lanes {
        __m128 x, y, slope;
    };
    const auto lanes = [](const Line& l) {
        return Lanes{_mm_set1_ps(l.x), _mm_set1_ps(l.y), _mm_set1_ps(l.slope)};
    };
    const Lanes left0 = lanes(lefts[0]), left1 = lanes(lefts[1]), right0 = lanes(rights[0]),
                right1 = lanes(rights[1]);
    const auto fillBlock = [&](int y) __attribute__((always_inline)) {
        blockY = y, blockRows = 4;
        const __m128 py = _mm_add_ps(
            _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3))), _mm_set1_ps(0.5f));
        const auto at = [&](const Lanes& l) {
            return _mm_add_ps(l.x, _mm_mul_ps(_mm_sub_ps(py, l.y), l.slope));
        };
        __m128 lo = _mm_max_ps(at(left1), _mm_max_ps(at(left0), _mm_set1_ps(-INF)));
        __m128 hi = _mm_min_ps(at(right1), _mm_min_ps(at(right0), _mm_set1_ps(INF)));
        const __m128 limit = _mm_set1_ps(1.0e8f), negativeLimit = _mm_set1_ps(-1.0e8f),
                     half = _mm_set1_ps(0.5f);
        lo = _mm_min_ps(_mm_max_ps(lo, negativeLimit), limit);
        hi = _mm_min_ps(_mm_max_ps(hi, negativeLimit), limit);
        const __m128 first = _mm_sub_ps(lo, half), last = _mm_sub_ps(hi, half);
        __m128i begin = _mm_cvttps_epi32(first);
        begin = _mm_sub_epi32(begin, _mm_castps_si128(_mm_cmpgt_ps(first, _mm_cvtepi32_ps(begin))));
        __m128i end = _mm_cvttps_epi32(last);
        const __m128 endAsFloat = _mm_cvtepi32_ps(end);
        if (hiExclusive)
            end = _mm_sub_epi32(end, _mm_castps_si128(_mm_cmpgt_ps(last, endAsFloat)));
        else
            end = _mm_add_epi32(_mm_add_epi32(end, _mm_set1_epi32(1)),
                                _mm_castps_si128(_mm_cmplt_ps(last, endAsFloat)));
        _mm_store_si128(reinterpret_cast<__m128i*>(blockBegin), begin);
        _mm_store_si128(reinterpret_cast<__m128i*>(blockEnd), end);
        for (int r = 0; r < 4 && flatCount > 0; ++r) {
            const float rowY = static_cast<float>(y + r) + 0.5f;
            blockCovered[r] = true;
            for (int k = 0; k < flatCount; ++k) {
                const float B = flats[k].dx * (rowY - flats[k].y);
                if (B < 0.0f || (B == 0.0f && !(flats[k].dx > 0.0f))) blockCovered[r] = false;
            }
        }
    };
    const auto span = [&](int y, int& begin, int& end) __attribute__((always_inline)) {
        if (y - blockY >= blockRows || y < blockY) fillBlock(y);
        const int r = y - blockY;
        begin = blockBegin[r], end = blockEnd[r];
        return blockCovered[r];
    };
#else
    const auto span = [&](int y, int& begin, int& end) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int k = 0; k < flatCount; ++k) {
            const float B = flats[k].dx * (py - flats[k].y);
            if (B < 0.0f || (B == 0.0f && !(flats[k].dx > 0.0f))) return false;
        }
        float lo = std::max(std::max(-INF, lefts[0].At(py)), lefts[1].At(py));
        float hi = std::min(std::min(INF, rights[0].At(py)), rights[1].At(py));
        lo = std::clamp(lo, -1.0e8f, 1.0e8f);
        hi = std::clamp(hi, -1.0e8f, 1.0e8f);
        const float first = lo - 0.5f, last = hi - 0.5f;
        begin = static_cast<int>(first);
        begin += first > static_cast<float>(begin) ? 1 : 0;
        end = static_cast<int>(last);
        if (hiExclusive)
            end += last > static_cast<float>(end) ? 1 : 0;  // a centre on the right edge is outside
        else
            end += last < static_cast<float>(end) ? 0 : 1;
        return true;
    };
#endif
    const bool premultiplied = tex && tex->premultiplied;
    if (!tex && flat) {
        const uint32_t value = Pack(255, c0.r, c0.g, c0.b);
        for (int y = rowBegin; y < rowEnd; ++y) {
            int xBegin, xEnd;
            if (!span(y, xBegin, xEnd)) continue;
            xBegin = std::max(xBegin, clipX0_);
            xEnd = std::min(xEnd, clipX1_);
            if (xBegin >= xEnd) continue;
            uint32_t* out = target_.pixels + static_cast<size_t>(y) * target_.pitch + xBegin;
            const int n = xEnd - xBegin;
            if (n < 4) {  // the rims' short rows: what the span loops would do, without their setting up
                for (int i = 0; i < n; ++i)
                    if (c0.a == 255)
                        out[i] = value;
                    else
                        BlendStraight(out[i], c0.a, c0.r, c0.g, c0.b);
            } else if (c0.a == 255) {
                spans::Fill(out, n, value);
            } else {
                spans::BlendColor(out, n, c0.a, c0.r, c0.g, c0.b);
            }
        }
        return;
    }
    if (!tex) {
        // Gradients step in 16.16 fixed point; the ends are clamped so the steps cannot overshoot.
        auto fixed = [](float v) { return static_cast<int32_t>(std::clamp(v, 0.0f, 255.0f) * 65536.0f); };
        const auto byte = [](int32_t v) { return static_cast<uint32_t>(v + 32768) >> 16; };
        // The fixed-point step of a channel from v0 by dv a pixel over a span of spanN pixels; a channel
        // level along the row (a rim's colour, a gradient from top to bottom) steps by 0, with no division.
        const auto rowStep = [&](float v0, float dv, int spanN) {
            return spanN > 1 && dv != 0.0f ? (fixed(v0 + dv * (spanN - 1)) - fixed(v0)) / (spanN - 1) : 0;
        };
        const bool rVaries = c0.r != c1.r || c0.r != c2.r, gVaries = c0.g != c1.g || c0.g != c2.g,
                   bVaries = c0.b != c1.b || c0.b != c2.b;
        if (!rVaries && !gVaries && !bVaries) {
            // Most of these: a shape's feathered rim, one colour fading out across it, the alpha alone
            // stepping along a row (and never solid, or the corners would all be alike).
            for (int y = rowBegin; y < rowEnd; ++y) {
                const float py = static_cast<float>(y) + 0.5f;
                int spanBegin, spanEnd;
                if (!span(y, spanBegin, spanEnd)) continue;
                const int xBegin = std::max(spanBegin, clipX0_), xEnd = std::min(spanEnd, clipX1_);
                if (xBegin >= xEnd) continue;
                const int skip = xBegin - spanBegin, spanN = spanEnd - spanBegin, n = xEnd - xBegin;
                const float v0 = pa.At(static_cast<float>(spanBegin) + 0.5f, py, x0, y0), dv = pa.dx;
                const int32_t sa = rowStep(v0, dv, spanN);
                const int32_t fa = fixed(v0) + skip * sa;
                uint32_t* out = target_.pixels + static_cast<size_t>(y) * target_.pitch + xBegin;
                if (n < 4) {
                    for (int i = 0; i < n; ++i) BlendStraight(out[i], byte(fa + i * sa), c0.r, c0.g, c0.b);
                } else if (byte(fa) == byte(fa + (n - 1) * sa)) {
                    spans::BlendColor(out, n, byte(fa), c0.r, c0.g, c0.b);
                } else {
                    spans::BlendAlphaRamp(out, n, fa, sa, c0.r, c0.g, c0.b);
                }
            }
            return;
        }
        // A channel the three corners share is the same everywhere: worked out once, not once a row.
        struct Channel {
            Plane plane;
            bool varies;
            int32_t level;
        };
        const Channel channels[4] = {{pa, c0.a != c1.a || c0.a != c2.a, fixed(c0.a)},
                                     {pr, rVaries, fixed(c0.r)},
                                     {pg, gVaries, fixed(c0.g)},
                                     {pb, bVaries, fixed(c0.b)}};
#ifdef __SSE2__
        const __m128i levels =
            _mm_setr_epi32(channels[0].level, channels[1].level, channels[2].level, channels[3].level);
#endif
#ifdef __SSE2__
        // The four channels of a row side by side, each lane doing the scalar sums above in their order
        // (the plane's value, the clamp, the fixed point), so each comes out the very same. A step is
        // divided in floats: the difference of two fixed-point values in [0, 255 << 16] is an integer below
        // 2^24, so the rounded quotient never crosses a whole number and truncates as the integer division
        // does. A value that is not a number (no real shape has one) leaves the row to the scalar sums.
        const __m128 planeF0 = _mm_setr_ps(pa.f0, pr.f0, pg.f0, pb.f0),
                     planeDx = _mm_setr_ps(pa.dx, pr.dx, pg.dx, pb.dx),
                     planeDy = _mm_setr_ps(pa.dy, pr.dy, pg.dy, pb.dy);
        const __m128i varying =
            _mm_setr_epi32(-static_cast<int>(channels[0].varies), -static_cast<int>(channels[1].varies),
                           -static_cast<int>(channels[2].varies), -static_cast<int>(channels[3].varies));
        const __m128i stepping =
            _mm_and_si128(varying, _mm_castps_si128(_mm_cmpneq_ps(planeDx, _mm_setzero_ps())));
        const auto vectorFixed = [](__m128 v) {
            v = _mm_min_ps(_mm_set1_ps(255.0f), _mm_max_ps(_mm_setzero_ps(), v));  // std::clamp's choices
            return _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(65536.0f)));
        };
        const auto vectorChannels = [&](float dx, float dy, int spanN, int skip, int32_t* start,
                                        int32_t* steps) __attribute__((always_inline)) {
            const __m128 v0 = _mm_add_ps(_mm_add_ps(planeF0, _mm_mul_ps(planeDx, _mm_set1_ps(dx))),
                                         _mm_mul_ps(planeDy, _mm_set1_ps(dy)));
            const __m128i first = vectorFixed(v0);
            __m128i step = _mm_setzero_si128();
            __m128i bad = first;  // a lane that is not a number comes out as INT_MIN
            if (spanN > 1) {
                const __m128 last =
                    _mm_add_ps(v0, _mm_mul_ps(planeDx, _mm_set1_ps(static_cast<float>(spanN - 1))));
                const __m128i end = vectorFixed(last);
                bad = _mm_or_si128(bad, end);
                const __m128 quotient = _mm_div_ps(_mm_cvtepi32_ps(_mm_sub_epi32(end, first)),
                                                   _mm_set1_ps(static_cast<float>(spanN - 1)));
                step = _mm_and_si128(stepping, _mm_cvttps_epi32(quotient));
            }
            if (_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(bad, varying))) != 0) return false;
            _mm_store_si128(reinterpret_cast<__m128i*>(steps), step);
            _mm_store_si128(reinterpret_cast<__m128i*>(start),
                            _mm_or_si128(_mm_and_si128(varying, first), _mm_andnot_si128(varying, levels)));
            if (skip != 0)
                for (int k = 0; k < 4; ++k) start[k] += skip * steps[k];
            return true;
        };
#endif
        for (int y = rowBegin; y < rowEnd; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            int spanBegin, spanEnd;
            if (!span(y, spanBegin, spanEnd)) continue;
            // Values along the row are worked out from where the triangle's own span starts, never from
            // where the clip cuts it: the same pixel gets the same value however the triangle is clipped.
            const int xBegin = std::max(spanBegin, clipX0_), xEnd = std::min(spanEnd, clipX1_);
            if (xBegin >= xEnd) continue;
            const int skip = xBegin - spanBegin, spanN = spanEnd - spanBegin, n = xEnd - xBegin;
            const float spanX0 = static_cast<float>(spanBegin) + 0.5f;
            alignas(16) int32_t start[4], steps[4];
            const auto scalarChannels = [&] {
                for (int k = 0; k < 4; ++k) {
                    const Channel& ch = channels[k];
                    if (!ch.varies) {
                        start[k] = ch.level, steps[k] = 0;
                        continue;
                    }
                    const float v0 = ch.plane.At(spanX0, py, x0, y0), dv = ch.plane.dx;
                    steps[k] = rowStep(v0, dv, spanN);
                    start[k] = fixed(v0) + skip * steps[k];
                }
            };
#ifdef __SSE2__
            if (!vectorChannels(spanX0 - x0, py - y0, spanN, skip, start, steps)) scalarChannels();
#else
            scalarChannels();
#endif
            const int32_t fa = start[0], fr = start[1], fg = start[2], fb = start[3];
            const int32_t sa = steps[0], sr = steps[1], sg = steps[2], sb = steps[3];
            uint32_t* out = target_.pixels + static_cast<size_t>(y) * target_.pitch + xBegin;
            if (n < 4) {  // short rows pixel by pixel, each rounded from its own step as the span loops do
                for (int i = 0; i < n; ++i) {
                    const uint32_t r = byte(fr + i * sr), g = byte(fg + i * sg), b = byte(fb + i * sb);
                    if (opaque)
                        out[i] = Pack(255, r, g, b);
                    else
                        BlendStraight(out[i], byte(fa + i * sa), r, g, b);
                }
                continue;
            }
            // Where a gradient's channels round to the same byte at both ends of the row's span, they do so
            // all along it (they step evenly): one colour there, filled or blended at the cost of a fill.
            const int32_t last = n - 1;
            const bool level = byte(fr) == byte(fr + last * sr) && byte(fg) == byte(fg + last * sg) &&
                               byte(fb) == byte(fb + last * sb);
            if (opaque && level)
                spans::Fill(out, n, Pack(255, byte(fr), byte(fg), byte(fb)));
            else if (opaque)
                spans::FillGradient(out, n, fr, fg, fb, sr, sg, sb);
            else if (level && byte(fa) == byte(fa + last * sa))
                spans::BlendColor(out, n, byte(fa), byte(fr), byte(fg), byte(fb));
            else
                spans::BlendGradient(out, n, fa, fr, fg, fb, sa, sr, sg, sb);
        }
        return;
    }
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int xBegin, xEnd;
        if (!span(y, xBegin, xEnd)) continue;
        // Values along the row are worked out from where the triangle's own span starts, never from where
        // the clip cuts it: the same pixel gets the same value however the triangle is clipped.
        const int spanBegin = xBegin;
        const float spanX0 = static_cast<float>(spanBegin) + 0.5f;
        xBegin = std::max(xBegin, clipX0_);
        xEnd = std::min(xEnd, clipX1_);
        if (xBegin >= xEnd) continue;
        const int skip = xBegin - spanBegin;

        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch;
        const float px0 = static_cast<float>(xBegin) + 0.5f;
        const int n = xEnd - xBegin;
        float r = flat ? c0.r : pr.At(px0, py, x0, y0), g = flat ? c0.g : pg.At(px0, py, x0, y0);
        float b = flat ? c0.b : pb.At(px0, py, x0, y0), a = flat ? c0.a : pa.At(px0, py, x0, y0);
        float u = pu.At(spanX0, py, x0, y0), v = pv.At(spanX0, py, x0, y0);
        const bool white = flat && c0.r == 255 && c0.g == 255 && c0.b == 255;
        if (oneToOne && flat) {
            const int ty = std::clamp(spans::FloorToInt(v * tex->height), 0, tex->height - 1);
            const uint32_t* src = &tex->pixels[static_cast<size_t>(ty) * tex->width];
            int tx = spans::FloorToInt(u * tex->width) + skip;
            const uint32_t ma = c0.a;
            if (white && tx >= 0 && tx + n <= tex->width) {
                // The common blit: an untinted texture, whole rows of it, mostly clear or solid texels.
                BlitRow(row + xBegin, *tex, ty, tx, n, ma);
                continue;
            }
            for (int i = 0; i < n; ++i, ++tx) {
                const uint32_t s = src[std::clamp(tx, 0, tex->width - 1)];
                uint32_t sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
                if (!white) sr = Div255(sr * c0.r), sg = Div255(sg * c0.g), sb = Div255(sb * c0.b);
                if (premultiplied) {
                    if (ma != 255)
                        sa = Div255(sa * ma), sr = Div255(sr * ma), sg = Div255(sg * ma),
                        sb = Div255(sb * ma);
                    BlendPremultiplied(row[xBegin + i], sa, sr, sg, sb);
                } else {
                    if (ma != 255) sa = Div255(sa * ma);
                    BlendStraight(row[xBegin + i], sa, sr, sg, sb);
                }
            }
            continue;
        }
        const uint32_t flatA = ToByte(a), flatR = ToByte(r), flatG = ToByte(g), flatB = ToByte(b);
        const bool untinted = flat && (flatA & flatR & flatG & flatB) == 255;
        if (untinted && tex->width == 1) {
            // A texture one texel wide (a sky kept as its column) stretched upright: every pixel of the row
            // samples the same texel, or texel pair, whatever its u. v moves monotonically along the row, so
            // when both ends take the same texel row and the same filter weight, so does every pixel between:
            // the row is one colour.
            const float vFirst = pv.At(px0, py, x0, y0),
                        vLast = pv.At(px0 + static_cast<float>(n - 1), py, x0, y0);
            const auto rowAndWeight = [&](float vv) {
                if (!tex->linear) return std::pair<int, uint32_t>(spans::FloorToInt(vv * tex->height), 0u);
                const float fy = vv * tex->height - 0.5f;
                const int cell = CellY(*tex, vv);
                return std::pair<int, uint32_t>(
                    cell, static_cast<uint32_t>((fy - static_cast<float>(cell)) * 256.0f));
            };
            if (rowAndWeight(vFirst) == rowAndWeight(vLast)) {
                PaintRowWith(row + xBegin, n,
                             tex->linear ? SampleLinear(*tex, u, vFirst) : SampleNearest(*tex, u, vFirst),
                             premultiplied);
                continue;
            }
        }
        // u and v are monotonic along the row (every step of the plane's sum rounds monotonically), so the
        // pixels whose bilinear cells lie wholly inside the texture are one run of the row: found from its
        // two ends, they sample without clamping, and only the few at the ends (a sprite's border) clamp.
        int insideBegin = n, insideEnd = n;
        if (tex->linear && tex->width > 1 && tex->height > 1) {
            const auto cellInside = [&](int i) {
                const float px = px0 + static_cast<float>(i);
                const int cx = CellX(*tex, pu.At(px, py, x0, y0)), cy = CellY(*tex, pv.At(px, py, x0, y0));
                return cx >= 0 && cx < tex->width - 1 && cy >= 0 && cy < tex->height - 1;
            };
            insideBegin = 0;
            while (insideBegin < n && !cellInside(insideBegin)) ++insideBegin;
            insideEnd = n;
            while (insideEnd > insideBegin && !cellInside(insideEnd - 1)) --insideEnd;
        }
        // A texture tinted alike all over (most are) samples its inside run four pixels at a time into a
        // buffer, which is then blended over the row as a span.
        const auto tinted = [&](uint32_t& dst, uint32_t s) {
            const uint32_t sa = Div255((s >> 24) * flatA), sr = Div255(((s >> 16) & 255) * flatR),
                           sg = Div255(((s >> 8) & 255) * flatG), sb = Div255((s & 255) * flatB);
            if (premultiplied)
                BlendPremultiplied(dst, sa, Div255(sr * flatA), Div255(sg * flatA), Div255(sb * flatA));
            else
                BlendStraight(dst, sa, sr, sg, sb);
        };
        const bool runAtOnce = flat && insideEnd - insideBegin >= 4;
        for (int i = 0; i < n; ++i) {
            if (runAtOnce && i == insideBegin) {
                constexpr int CHUNK = 256;
                uint32_t samples[CHUNK];
                while (i < insideEnd) {
                    const int m = std::min(insideEnd - i, CHUNK);
                    SampleLinearInsideRow(*tex, pu, pv, x0, y0, px0, py, i, m, samples);
                    uint32_t* out = row + xBegin + i;
                    if (untinted)
                        spans::BlitTexels(out, samples, m, premultiplied);
                    else
                        for (int k = 0; k < m; ++k)
                            if (samples[k] != 0) tinted(out[k], samples[k]);
                    i += m;
                }
                if (i == n) break;
            }
            // Each pixel's values straight from the planes: the same whatever the clip.
            const float px = px0 + static_cast<float>(i);
            u = pu.At(px, py, x0, y0), v = pv.At(px, py, x0, y0);
            if (!flat)
                r = pr.At(px, py, x0, y0), g = pg.At(px, py, x0, y0), b = pb.At(px, py, x0, y0),
                a = pa.At(px, py, x0, y0);
            const bool inside = i >= insideBegin && i < insideEnd;
            const uint32_t s = inside        ? SampleLinear<true>(*tex, u, v)
                               : tex->linear ? SampleLinear(*tex, u, v)
                                             : SampleNearest(*tex, u, v);
            if (s == 0) continue;  // a clear texel leaves the pixel as it is
            if (untinted) {        // x * 255 / 255 is x again: the texel as it is
                if (premultiplied)
                    BlendPremultiplied(row[xBegin + i], s >> 24, (s >> 16) & 255, (s >> 8) & 255, s & 255);
                else
                    BlendStraight(row[xBegin + i], s >> 24, (s >> 16) & 255, (s >> 8) & 255, s & 255);
                continue;
            }
            if (flat) {
                tinted(row[xBegin + i], s);
                continue;
            }
            const uint32_t ma = ToByte(a);
            uint32_t sa = Div255((s >> 24) * ma);
            uint32_t sr = Div255(((s >> 16) & 255) * ToByte(r)), sg = Div255(((s >> 8) & 255) * ToByte(g)),
                     sb = Div255((s & 255) * ToByte(b));
            if (premultiplied)
                BlendPremultiplied(row[xBegin + i], sa, Div255(sr * ma), Div255(sg * ma), Div255(sb * ma));
            else
                BlendStraight(row[xBegin + i], sa, sr, sg, sb);
        }
    }
}

}  // namespace qv
