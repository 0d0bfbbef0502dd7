#include "platform/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/log.h"
#include "platform/vertex_box.h"

namespace qv {
namespace {

// A batch this large is handed over even if nothing else ends it, so the buffers stay a fixed size.
constexpr size_t MAX_BATCH_VERTICES = 1 << 17;

Uint8 Byte(float v) {
    // Rounded half up, as lround would (the float plus a half is exact in a double): a call for every
    // channel of every vertex is the painter's busiest line.
    const float scaled = Clamp01(v) * 255.0f;
    return static_cast<Uint8>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

SDL_Color ToSdl(Color c) {
#ifdef __SSE2__
    // The four channels at once, with Byte's arithmetic: clamped (a NaN to 0, as Byte's cast gives), scaled
    // in float, rounded half up in double.
    __m128 v = _mm_set_ps(c.a, c.b, c.g, c.r);
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    v = _mm_mul_ps(v, _mm_set1_ps(255.0f));
    const __m128d half = _mm_set1_pd(0.5);
    const __m128i rg = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half));
    const __m128i ba = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), half));
    const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(rg, ba), _mm_setzero_si128());
    const uint32_t rgba = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    SDL_Color out;
    std::memcpy(&out, &rgba, sizeof out);
    return out;
#else
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
#endif
}

void SplitLines(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

}  // namespace

SdlPainter::SdlPainter(PaintBackend& backend) : backend_(&backend), text_(backend) {}

SdlPainter::~SdlPainter() {
    for (auto& [id, tex] : textures_) backend_->DestroyTexture(tex.texture);
}

int SdlPainter::width() const {
    return backend_->width();
}

int SdlPainter::height() const {
    return backend_->height();
}

void SdlPainter::Run(const Command& c, const SDL_Vertex* vertices, const int* indices) {
    switch (c.kind) {
        case Command::Kind::Draw:
            backend_->Draw(c.texture, vertices, static_cast<int>(c.vertexCount), indices,
                           static_cast<int>(c.indexCount), c.opaque);
            break;
        case Command::Kind::Clear:
            if (!c.on) backend_->Clear(c.color);
            break;
        case Command::Kind::Clip:
            backend_->SetClip(c.on ? &c.rect : nullptr);
            break;
        case Command::Kind::Target:
            backend_->SetTarget(c.texture);
            break;
    }
}

void SdlPainter::Emit(const Command& command, const SDL_Vertex* vertices, const int* indices) {
    if (!skipUnchanged_) {
        Run(command, vertices, indices);
        return;
    }
    Command c = command;
    if (c.kind == Command::Kind::Draw) {
        c.firstVertex = frameVertices_.size();
        c.firstIndex = frameIndices_.size();
        frameVertices_.insert(frameVertices_.end(), vertices, vertices + c.vertexCount);
        frameIndices_.insert(frameIndices_.end(), indices, indices + c.indexCount);
    }
    commands_.push_back(c);
}

void SdlPainter::Flush() {
    if (!indices_.empty()) {
        Command c{Command::Kind::Draw};
        c.texture = pending_;
        c.vertexCount = vertices_.size();
        c.indexCount = indices_.size();
        // Most of a ride's pixels are opaque (the sky, the ground), and blending them only costs.
        c.opaque = !pending_ || opaqueTextures_.count(pending_) != 0;
        for (size_t i = 0; i < vertices_.size() && c.opaque; ++i) c.opaque = vertices_[i].color.a == 255;
        Emit(c, vertices_.data(), indices_.data());
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(indices_.size() / 3);
    }
    vertices_.clear();
    indices_.clear();
}

bool SdlPainter::EndFrame() {
    Flush();
    bool drawn = true;
    if (skipUnchanged_) {
        drawn = redrawAll_ || !made_.empty() || !text_.madeThisFrame().empty() || !SameAsLast();
        size_t firstChange = 0;
        const bool small = drawn && !redrawAll_ && FindDamage(damage_, firstChange);
        const bool partial = small && backend_->keepsPicture();
        // A frame that changed little is kept for the next, which likely changes as little.
        backend_->KeepPicture(small);
        if (drawn) drewInPart_ = partial;
        if (partial) {
            DrawChanges(firstChange);
        } else if (drawn) {
            DropBase();
            steadyFrames_ = 0;
            for (const Command& c : commands_)
                Run(c, frameVertices_.data() + c.firstVertex, frameIndices_.data() + c.firstIndex);
        } else {
            stats_.redrawnPixels = 0;
        }
        if (drawn) {
            lastCommands_.swap(commands_);
            lastVertices_.swap(frameVertices_);
            lastIndices_.swap(frameIndices_);
            lastWidth_ = backend_->width();
            lastHeight_ = backend_->height();
            redrawAll_ = false;
        }
        startClipOn_ = clipOn_;
        startClip_ = clip_;
        made_.clear();
        commands_.clear();
        frameVertices_.clear();
        frameIndices_.clear();
    }
    for (BackendTexture t : doomed_) backend_->DestroyTexture(t);
    doomed_.clear();
    if (drawn) backend_->Finish();
    text_.EndFrame();
    return drawn;
}

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool SdlPainter::MadeThisFrame(BackendTexture texture) const {
    if (!texture) return false;
    const auto& lines = text_.madeThisFrame();
    return std::find(made_.begin(), made_.end(), texture) != made_.end() ||
           std::find(lines.begin(), lines.end(), texture) != lines.end();
}

bool SdlPainter::SameAsLast() const {
    if (commands_.size() != lastCommands_.size() || frameVertices_.size() != lastVertices_.size() ||
        frameIndices_.size() != lastIndices_.size() || backend_->width() != lastWidth_ ||
        backend_->height() != lastHeight_)
        return false;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command &a = commands_[i], &b = lastCommands_[i];
        if (a.kind != b.kind || a.texture != b.texture || a.on != b.on || a.opaque != b.opaque ||
            !SameRect(a.rect, b.rect) || !SameColor(a.color, b.color) || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount)
            return false;
    }
    // Vertices are compared bit for bit (the calls are copied as they came, padding and all).
    return std::memcmp(frameVertices_.data(), lastVertices_.data(),
                       frameVertices_.size() * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(frameIndices_.data(), lastIndices_.data(), frameIndices_.size() * sizeof(int)) == 0;
}

namespace {

// The changed places of a frame as a few rectangles: each new box joins one it overlaps or nearly touches
// (where redrawing the gap costs less than a separate pass), and past a handful the closest ones merge.
class DamageList {
  public:
    DamageList(int width, int height) : screen_{0, 0, width, height} {}
    void Add(const VertexBox& box) {
        if (!box.finite) finite_ = false;
        if (box.empty() || !finite_) return;
        for (VertexBox& b : boxes_)
            if (Cost(b, box) <= 0.0f) {
                b = Union(b, box);
                return;
            }
        boxes_.push_back(box);
        if (boxes_.size() > MAX_KEPT) JoinClosest();
    }
    bool finite() const { return finite_; }
    // The boxes together already cover more than half the screen: the rectangles to redraw, which hold
    // every box, will too, so the frame is drawn whole whatever else changed.
    bool OverHalf() {
        rects_.clear();
        int64_t sum = 0;
        for (const VertexBox& b : boxes_) {
            SDL_Rect r = b.Pixels(), on{};
            if (!SDL_IntersectRect(&r, &screen_, &on)) continue;
            rects_.push_back(on);
            sum += static_cast<int64_t>(on.w) * on.h;
        }
        const int64_t half = static_cast<int64_t>(screen_.w) * screen_.h;
        return sum * 2 > half && CoveredArea() * 2 > half;
    }
    bool empty() const { return boxes_.empty(); }
    // Whether the two are better redrawn as one.
    static bool Near(const VertexBox& a, const VertexBox& b) { return Cost(a, b) <= 0.0f; }
    // The rectangles of pixels to redraw, none overlapping another, at most MAX_RECTS of them.
    std::vector<SDL_Rect> Pixels(int width, int height) {
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < boxes_.size() && !joined; ++i)
                for (size_t j = i + 1; j < boxes_.size() && !joined; ++j)
                    if (Cost(boxes_[i], boxes_[j]) <= 0.0f) joined = Join(i, j);
        }
        while (boxes_.size() > MAX_RECTS) JoinClosest();
        const SDL_Rect screen{0, 0, width, height};
        std::vector<SDL_Rect> rects;
        for (const VertexBox& b : boxes_) {
            SDL_Rect r = b.Pixels(), on{};
            if (SDL_IntersectRect(&r, &screen, &on)) rects.push_back(on);
        }
        // Boxes apart may still share a pixel once rounded out: such rectangles become one.
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < rects.size() && !joined; ++i)
                for (size_t j = i + 1; j < rects.size() && !joined; ++j)
                    if (SDL_HasIntersection(&rects[i], &rects[j])) {
                        SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                        joined = true;
                    }
        }
        return rects;
    }

  private:
    static constexpr size_t MAX_RECTS = 8;
    static constexpr size_t MAX_KEPT = 32;
    // What one more pass over the frame's calls costs, in pixels' worth.
    static constexpr float PASS_COST = 64.0f * 64.0f;
    static float Area(const VertexBox& b) { return (b.x1 - b.x0 + 3.0f) * (b.y1 - b.y0 + 3.0f); }
    static VertexBox Union(const VertexBox& a, const VertexBox& b) {
        VertexBox u = a;
        u.x0 = std::min(a.x0, b.x0), u.y0 = std::min(a.y0, b.y0);
        u.x1 = std::max(a.x1, b.x1), u.y1 = std::max(a.y1, b.y1);
        return u;
    }
    // The pixels a merge adds over keeping the two apart, less the pass it saves.
    static float Cost(const VertexBox& a, const VertexBox& b) {
        return Area(Union(a, b)) - Area(a) - Area(b) - PASS_COST;
    }
    bool Join(size_t i, size_t j) {
        boxes_[i] = Union(boxes_[i], boxes_[j]);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(j));
        return true;
    }
    // The pixels of rects_ together (overlaps once): column strips between the rectangles' sides, each
    // with the rows the rectangles spanning it cover.
    int64_t CoveredArea() {
        edges_.clear();
        for (const SDL_Rect& r : rects_) edges_.insert(edges_.end(), {r.x, r.x + r.w});
        std::sort(edges_.begin(), edges_.end());
        int64_t area = 0;
        for (size_t e = 0; e + 1 < edges_.size(); ++e) {
            const int x0 = edges_[e], x1 = edges_[e + 1];
            if (x0 == x1) continue;
            rows_.clear();
            for (const SDL_Rect& r : rects_)
                if (r.x <= x0 && x1 <= r.x + r.w) rows_.push_back({r.y, r.y + r.h});
            std::sort(rows_.begin(), rows_.end());
            int covered = 0, top = 0, bottom = 0;
            for (size_t k = 0; k < rows_.size(); ++k) {
                if (k == 0 || rows_[k].first > bottom) {
                    covered += bottom - top;
                    top = rows_[k].first, bottom = rows_[k].second;
                } else {
                    bottom = std::max(bottom, rows_[k].second);
                }
            }
            covered += bottom - top;
            area += static_cast<int64_t>(covered) * (x1 - x0);
        }
        return area;
    }
    void JoinClosest() {
        size_t bi = 0, bj = 1;
        float best = 1e30f;
        for (size_t i = 0; i < boxes_.size(); ++i)
            for (size_t j = i + 1; j < boxes_.size(); ++j)
                if (const float c = Cost(boxes_[i], boxes_[j]); c < best) best = c, bi = i, bj = j;
        Join(bi, bj);
    }

    SDL_Rect screen_;
    std::vector<VertexBox> boxes_;
    bool finite_ = true;
    std::vector<SDL_Rect> rects_;
    std::vector<int> edges_;
    std::vector<std::pair<int, int>> rows_;
};

}  // namespace

bool SdlPainter::FindDamage(std::vector<SDL_Rect>& damage, size_t& firstChange) const {
    damage.clear();
    firstChange = commands_.size();
    const int w = backend_->width(), h = backend_->height();
    if (lastCommands_.size() != commands_.size() || w != lastWidth_ || h != lastHeight_) return false;
    DamageList changed(w, h);
    bool cleared = false;  // what is drawn over the damage must start from a clear, not the old picture
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command &now = commands_[i], &before = lastCommands_[i];
        if (now.kind != before.kind) return false;
        switch (now.kind) {
            case Command::Kind::Target:
                return false;  // art painted into a texture: whatever shows it changes
            case Command::Kind::Clear:
                // An opaque clear can be redone as a fill of the changed rectangle.
                if (!SameColor(now.color, before.color) || now.color.a != 255 || now.on != before.on)
                    return false;
                cleared = true;
                break;
            case Command::Kind::Clip:
                if (now.on != before.on || (now.on && !SameRect(now.rect, before.rect))) return false;
                break;
            case Command::Kind::Draw: {
                if (!cleared) return false;
                const SDL_Vertex* v = frameVertices_.data() + now.firstVertex;
                const SDL_Vertex* lv = lastVertices_.data() + before.firstVertex;
                const int* ix = frameIndices_.data() + now.firstIndex;
                // A texture made this frame may sit where a freed one was: the call is new whatever it names.
                const bool sameShape =
                    now.texture == before.texture && !MadeThisFrame(now.texture) &&
                    now.vertexCount == before.vertexCount && now.indexCount == before.indexCount &&
                    std::memcmp(ix, lastIndices_.data() + before.firstIndex, now.indexCount * sizeof(int)) ==
                        0;
                if (sameShape && std::memcmp(v, lv, now.vertexCount * sizeof(SDL_Vertex)) == 0) break;
                firstChange = std::min(firstChange, i);
                if (now.texture != before.texture || MadeThisFrame(now.texture)) {
                    VertexBox box;
                    box.Add(v, now.vertexCount);
                    box.Add(lv, before.vertexCount);
                    changed.Add(box);
                    break;
                }
                // One batch holds much art; only the triangles that changed (where they were and are) count,
                // and neighbouring changed triangles of one shape make one box. When shapes came or went, the
                // batch is the same up to the first difference and after the last one (shifted by the
                // vertices that came or went).
                const int* lix = lastIndices_.data() + before.firstIndex;
                const size_t nt = now.indexCount / 3, bt = before.indexCount / 3;
                auto vertexAt = [](const SDL_Vertex* vs, size_t count, int i) {
                    return i >= 0 && static_cast<size_t>(i) < count ? &vs[i] : nullptr;
                };
                auto same = [&](size_t a, size_t b, ptrdiff_t shift) {
                    for (size_t k = 0; k < 3; ++k) {
                        const int ia = ix[3 * a + k], ib = lix[3 * b + k];
                        const SDL_Vertex* va = vertexAt(v, now.vertexCount, ia);
                        const SDL_Vertex* vb = vertexAt(lv, before.vertexCount, ib);
                        if (!va || !vb || ia - ib != shift || std::memcmp(va, vb, sizeof(SDL_Vertex)) != 0)
                            return false;
                    }
                    return true;
                };
                if (sameShape) {
                    // Every corner is compared once, runs of them at a time (most of a batch stays put).
                    constexpr size_t RUN = 32;
                    vertexChanged_.assign(now.vertexCount, 0);
                    for (size_t r = 0; r < now.vertexCount; r += RUN) {
                        const size_t end = std::min(now.vertexCount, r + RUN);
                        if (std::memcmp(v + r, lv + r, (end - r) * sizeof(SDL_Vertex)) == 0) continue;
                        for (size_t k = r; k < end; ++k)
                            vertexChanged_[k] = std::memcmp(v + k, lv + k, sizeof(SDL_Vertex)) != 0;
                    }
                }
                // Of a batch that kept its shape, whether a triangle moved (or has a corner out of range).
                auto moved = [&](size_t t) {
                    for (size_t k = 0; k < 3; ++k) {
                        const int i = ix[3 * t + k];
                        if (i < 0 || static_cast<size_t>(i) >= now.vertexCount || vertexChanged_[i])
                            return true;
                    }
                    return false;
                };
                size_t head = 0, tail = 0;
                const ptrdiff_t shift =
                    static_cast<ptrdiff_t>(now.vertexCount) - static_cast<ptrdiff_t>(before.vertexCount);
                if (!sameShape) {
                    while (head < std::min(nt, bt) && same(head, head, 0)) ++head;
                    while (tail < std::min(nt, bt) - head && same(nt - 1 - tail, bt - 1 - tail, shift))
                        ++tail;
                }
                VertexBox shape;
                auto add = [&](const VertexBox& tri) {
                    // Neighbouring triangles of one batch may belong to shapes far apart.
                    if (!shape.empty() && !DamageList::Near(shape, tri)) {
                        changed.Add(shape);
                        shape = VertexBox{};
                    }
                    shape.Add(tri);
                };
                auto triangle = [&](const SDL_Vertex* vs, size_t count, const int* is, size_t t,
                                    VertexBox& box) {
                    for (size_t k = 0; k < 3; ++k)
                        if (const SDL_Vertex* p = vertexAt(vs, count, is[3 * t + k])) box.Add(p, 1);
                };
                for (size_t t = head; t < nt - tail; ++t) {
                    if (sameShape && !moved(t)) continue;
                    VertexBox tri;
                    triangle(v, now.vertexCount, ix, t, tri);
                    if (sameShape) triangle(lv, before.vertexCount, lix, t, tri);
                    add(tri);
                }
                if (!sameShape)
                    for (size_t t = head; t < bt - tail; ++t) {
                        VertexBox tri;
                        triangle(lv, before.vertexCount, lix, t, tri);
                        add(tri);
                    }
                changed.Add(shape);
                break;
            }
        }
        // A frame that moves all over (riding) is known to be drawn whole from its first large change.
        if (now.kind == Command::Kind::Draw && changed.OverHalf()) return false;
    }
    if (!changed.finite() || changed.empty()) return false;
    damage = changed.Pixels(w, h);
    int64_t area = 0;
    for (const SDL_Rect& r : damage) area += static_cast<int64_t>(r.w) * r.h;
    // Past half the screen, comparing and clipping saves little over drawing it all.
    return !damage.empty() && area * 2 <= static_cast<int64_t>(w) * h;
}

void SdlPainter::DrawChanges(size_t firstChange) {
    // The base is made once the first change has stayed put for a few frames (an idle screen's pulsing
    // buttons), not for a frame or two whose change happens to come late.
    constexpr int STEADY_FRAMES_FOR_BASE = 3;
    steadyFrames_ = firstChange == lastFirstChange_ ? steadyFrames_ + 1 : 0;
    lastFirstChange_ = firstChange;
    // The calls the base holds must be this frame's, all before its first change, and the base must still
    // fit the screen (an empty rectangle put back says so).
    if (baseCalls_ > firstChange || (baseCalls_ > 0 && !backend_->RestoreBase(SDL_Rect{0, 0, 0, 0})))
        DropBase();
    if (baseCalls_ != firstChange && firstChange > 0 && steadyFrames_ >= STEADY_FRAMES_FOR_BASE &&
        backend_->keepsBase() && !baseRefused_) {
        // Drawn whole, the base set aside at the first change; outside the damage the picture comes out
        // as the last frame's, so the frame is still shown in part.
        DropBase();
        for (size_t i = 0; i < commands_.size(); ++i) {
            if (i == firstChange) {
                baseRefused_ = !backend_->KeepBase();
                if (!baseRefused_) baseCalls_ = firstChange;
            }
            const Command& c = commands_[i];
            Run(c, frameVertices_.data() + c.firstVertex, frameIndices_.data() + c.firstIndex);
        }
        stats_.redrawnPixels = -1;
        return;
    }
    stats_.redrawnPixels = 0;
    MeasureCalls(baseCalls_);
    for (const SDL_Rect& r : damage_) {
        RunInside(r, baseCalls_);
        stats_.redrawnPixels += static_cast<int64_t>(r.w) * r.h;
    }
    // The backend's clip as the frame left it, which is what the painter believes it to be.
    backend_->SetClip(clipOn_ ? &clip_ : nullptr);
}

void SdlPainter::DropBase() {
    if (baseCalls_ > 0) backend_->DropBase();
    baseCalls_ = 0;
}

void SdlPainter::MeasureCalls(size_t from) {
    callReach_.resize(commands_.size());
    for (size_t n = from; n < commands_.size(); ++n) {
        const Command& c = commands_[n];
        if (c.kind != Command::Kind::Draw) continue;
        VertexBox box;
        box.Add(frameVertices_.data() + c.firstVertex, c.vertexCount);
        callReach_[n] = box;
    }
}

void SdlPainter::RunInside(const SDL_Rect& damage, size_t from) {
    // The frame's own clips, narrowed to the damage; a draw outside the damage is left out, and of a draw
    // that reaches it only the triangles that do.
    bool clipOn = startClipOn_;
    SDL_Rect clip = startClip_, inside{};
    for (size_t n = 0; n < from; ++n)
        if (commands_[n].kind == Command::Kind::Clip) clipOn = commands_[n].on, clip = commands_[n].rect;
    if (from > 0) backend_->RestoreBase(damage);
    auto narrow = [&] {
        const bool any =
            clipOn ? SDL_IntersectRect(&clip, &damage, &inside) == SDL_TRUE : (inside = damage, true);
        if (any) backend_->SetClip(&inside);
        return any;
    };
    bool visible = narrow();
    for (size_t n = from; n < commands_.size(); ++n) {
        const Command& c = commands_[n];
        const SDL_Vertex* v = frameVertices_.data() + c.firstVertex;
        switch (c.kind) {
            case Command::Kind::Clip:
                clipOn = c.on;
                clip = c.rect;
                visible = narrow();
                break;
            case Command::Kind::Clear: {
                // A clear ignores the clip: the whole damage is filled, then the frame's clip goes back.
                backend_->SetClip(&damage);
                const float x0 = static_cast<float>(damage.x), y0 = static_cast<float>(damage.y);
                const float x1 = x0 + static_cast<float>(damage.w), y1 = y0 + static_cast<float>(damage.h);
                const SDL_Vertex quad[4] = {{{x0, y0}, c.color, {0, 0}},
                                            {{x1, y0}, c.color, {0, 0}},
                                            {{x1, y1}, c.color, {0, 0}},
                                            {{x0, y1}, c.color, {0, 0}}};
                const int idx[6] = {0, 1, 3, 1, 2, 3};
                backend_->Draw(nullptr, quad, 4, idx, 6, c.color.a == 255);
                if (visible) backend_->SetClip(&inside);
                break;
            }
            case Command::Kind::Draw: {
                const VertexBox& reach = callReach_[n];
                if (!visible || !reach.Reaches(inside)) break;
                const int* ix = frameIndices_.data() + c.firstIndex;
                const int count = static_cast<int>(c.vertexCount);
                if (reach.ReachesAllOf(inside)) {
                    backend_->Draw(c.texture, v, count, ix, static_cast<int>(c.indexCount), c.opaque);
                    break;
                }
                // The painter's indices are all in range (DrawTriangles keeps only those).
                inside_.resize(c.indexCount);
                int* to = inside_.data();
                for (size_t t = 0; t + 2 < c.indexCount; t += 3)
                    if (TriangleBox(v, ix + t).Reaches(inside))
                        to[0] = ix[t], to[1] = ix[t + 1], to[2] = ix[t + 2], to += 3;
                if (to != inside_.data())
                    backend_->Draw(c.texture, v, count, inside_.data(), static_cast<int>(to - inside_.data()),
                                   c.opaque);
                break;
            }
            case Command::Kind::Target:
                break;  // never in a frame drawn in part
        }
    }
}

void SdlPainter::Begin(BackendTexture texture) {
    if (texture != pending_ || vertices_.size() > MAX_BATCH_VERTICES) {
        Flush();
        pending_ = texture;
    }
}

void SdlPainter::Clear(Color color) {
    Flush();
    Command c{Command::Kind::Clear};
    c.color = ToSdl(color);
    Emit(c);
}

void SdlPainter::ClearCovered(Color color) {
    Flush();
    Command c{Command::Kind::Clear};
    c.color = ToSdl(color);
    c.on = true;
    Emit(c);
}

void SdlPainter::DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices,
                               int indexCount, TextureId texture) {
    if (vertexCount <= 0 || indexCount < 3) return;
    BackendTexture tex = nullptr;
    if (texture != kNoTexture) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        tex = it->second.texture;
    }
    Begin(tex);
    const int base = static_cast<int>(vertices_.size());
    // Written in place, not pushed one by one: most of a frame's vertices come through here.
    vertices_.resize(vertices_.size() + static_cast<size_t>(vertexCount));
    SDL_Vertex* out = vertices_.data() + base;
    for (int i = 0; i < vertexCount; ++i) {
        const PaintVertex& v = vertices[i];
        out[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    const size_t first = indices_.size();
    indices_.resize(first + static_cast<size_t>(indexCount / 3) * 3);
    int* to = indices_.data() + first;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        *to++ = base + a, *to++ = base + b, *to++ = base + c;
    }
    indices_.resize(static_cast<size_t>(to - indices_.data()));
}

void SdlPainter::Quad(BackendTexture texture, float x, float y, float w, float h, SDL_Color color) {
    Begin(texture);
    const int q = static_cast<int>(vertices_.size());
    vertices_.push_back({{x, y}, color, {0, 0}});
    vertices_.push_back({{x + w, y}, color, {1, 0}});
    vertices_.push_back({{x + w, y + h}, color, {1, 1}});
    vertices_.push_back({{x, y + h}, color, {0, 1}});
    indices_.insert(indices_.end(), {q, q + 1, q + 3, q + 1, q + 2, q + 3});
}

void SdlPainter::FillRect(float x, float y, float w, float h, Color color) {
    if (w <= 0.0f || h <= 0.0f) return;
    Quad(nullptr, x, y, w, h, ToSdl(color));
}

void SdlPainter::SetClip(float x, float y, float w, float h) {
    SDL_Rect r{};
    const bool on = w > 0.0f && h > 0.0f;
    if (on) {
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        int x1 = static_cast<int>(std::ceil(x + w)), y1 = static_cast<int>(std::ceil(y + h));
        r = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    }
    if (on == clipOn_ && (!on || (r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h)))
        return;
    Flush();
    clipOn_ = on;
    clip_ = r;
    Command c{Command::Kind::Clip};
    c.on = on;
    c.rect = r;
    Emit(c);
}

void SdlPainter::DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0.0f) return;
    SdlTextCache::FontMetrics metrics;
    if (!text_.Metrics(style.size, style.bold, metrics)) return;
    const int outline = static_cast<int>(std::lround(std::max(0.0f, style.outline)));
    const float lineSkip = static_cast<float>(metrics.lineSkip);
    const bool shadow =
        style.shadowColor.a > 0.0f && (style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f);
    // The text is rasterised in its colour; the vertex colour carries only its opacity. Whole pixels keep
    // glyphs sharp (they are drawn texel for pixel).
    auto line = [&](const SdlTextCache::Line* l, float x, float y, Color color) {
        Quad(l->texture, std::round(x), std::round(y), static_cast<float>(l->width),
             static_cast<float>(l->height), {255, 255, 255, Byte(color.a)});
    };
    SplitLines(utf8, lines_);
    float y = topLeft.y;
    for (const std::string& text : lines_) {
        const SdlTextCache::Line* main = text_.Get(text, style.size, style.bold, 0, ToSdl(style.color));
        if (main) {
            float x = topLeft.x;
            if (boxWidth > 0.0f && style.align == TextAlign::Center) x += (boxWidth - main->width) * 0.5f;
            if (boxWidth > 0.0f && style.align == TextAlign::Right) x += boxWidth - main->width;
            const SdlTextCache::Line* rim =
                outline > 0 ? text_.Get(text, style.size, style.bold, outline, ToSdl(style.outlineColor))
                            : nullptr;
            if (shadow) {
                // The shadow has the silhouette of the outermost layer, rasterised in the shadow's own
                // colour.
                const SdlTextCache::Line* s = text_.Get(text, style.size, style.bold, rim ? outline : 0,
                                                        ToSdl(style.shadowColor.WithAlpha(1)));
                float o = rim ? static_cast<float>(outline) : 0.0f;
                if (s) line(s, x - o + style.shadowOffset.x, y - o + style.shadowOffset.y, style.shadowColor);
            }
            if (rim) line(rim, x - outline, y - outline, style.outlineColor);
            line(main, x, y, style.color);
        }
        y += lineSkip;
    }
}

Vec2 SdlPainter::MeasureText(const std::string& utf8, const TextStyle& style) {
    SplitLines(utf8, lines_);
    SdlTextCache::FontMetrics metrics;
    if (!text_.Metrics(style.size, style.bold, metrics)) {  // no font: a fair guess keeps layouts sane
        size_t longest = 0;
        for (auto& l : lines_) longest = std::max(longest, l.size());
        return {0.55f * style.size * static_cast<float>(longest),
                style.size * static_cast<float>(lines_.size())};
    }
    int widest = 0;
    for (const std::string& line : lines_)
        widest = std::max(widest, text_.LineWidth(line, style.size, style.bold));
    float lines = static_cast<float>(lines_.size());
    float height = (lines - 1.0f) * static_cast<float>(metrics.lineSkip) + static_cast<float>(metrics.height);
    return {static_cast<float>(widest), height};
}

TextureId SdlPainter::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return kNoTexture;
    BackendTexture tex = backend_->CreateTexture(width, height, rgba, true);
    if (!tex) return kNoTexture;
    made_.push_back(tex);
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    bool opaque = true;
    for (size_t i = 3; i < bytes && opaque; i += 4) opaque = rgba[i] == 255;
    if (opaque) opaqueTextures_.insert(tex);
    TextureId id = nextTexture_++;
    textures_[id] = {tex, false};
    return id;
}

TextureId SdlPainter::CreateRenderTexture(int width, int height) {
    if (width <= 0 || height <= 0) return kNoTexture;
    Flush();
    BackendTexture tex = backend_->CreateTarget(width, height);
    if (!tex) return kNoTexture;
    made_.push_back(tex);
    TextureId id = nextTexture_++;
    textures_[id] = {tex, true};
    return id;
}

bool SdlPainter::SetRenderTarget(TextureId target) {
    BackendTexture tex = nullptr;
    if (target != kNoTexture) {
        auto it = textures_.find(target);
        if (it == textures_.end() || !it->second.target) return false;
        tex = it->second.texture;
    }
    Flush();
    Command t{Command::Kind::Target};
    t.texture = tex;
    Emit(t);
    clipOn_ = false;
    Emit(Command{Command::Kind::Clip});
    return true;
}

bool SdlPainter::ReadTextureAlpha(TextureId texture, int width, int height, std::vector<uint8_t>& alpha) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !it->second.target || width <= 0 || height <= 0) return false;
    Flush();
    return backend_->ReadAlpha(it->second.texture, width, height, alpha);
}

void SdlPainter::MarkOpaque(TextureId texture) {
    auto it = textures_.find(texture);
    if (it != textures_.end()) opaqueTextures_.insert(it->second.texture);
}

void SdlPainter::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (pending_ == it->second.texture) Flush();
    if (pending_ == it->second.texture) pending_ = nullptr;
    opaqueTextures_.erase(it->second.texture);
    // Calls kept for the end of the frame may still use it.
    if (skipUnchanged_)
        doomed_.push_back(it->second.texture);
    else
        backend_->DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void SdlPainter::MoveTo(PaintBackend& next) {
    Flush();
    // Between frames: the frame's calls have run and the textures it freed are gone.
    for (BackendTexture t : doomed_) backend_->DestroyTexture(t);
    doomed_.clear();
    DropBase();
    steadyFrames_ = 0;
    baseRefused_ = false;
    PaintBackend& from = *backend_;
    std::unordered_set<BackendTexture> opaque;
    TextureCopy copy;
    auto move = [&](BackendTexture texture) -> BackendTexture {
        if (!texture) return nullptr;
        BackendTexture made = nullptr;
        if (from.CopyTexture(texture, copy)) {
            if (copy.target) {
                made = next.CreateTarget(copy.width, copy.height);
                if (made && !next.FillTarget(made, copy.width, copy.height, copy.argb.data()))
                    Log::Warning("A render texture was moved to the new renderer without its picture");
            } else {
                std::vector<uint8_t> rgba(copy.argb.size() * 4);
                for (size_t i = 0; i < copy.argb.size(); ++i) {
                    const uint32_t p = copy.argb[i];
                    rgba[4 * i] = static_cast<uint8_t>(p >> 16);
                    rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
                    rgba[4 * i + 2] = static_cast<uint8_t>(p);
                    rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
                }
                made = next.CreateTexture(copy.width, copy.height, rgba.data(), copy.linear);
            }
        }
        if (!made) Log::Error("A texture could not be moved to the new renderer; it is left out");
        if (made && opaqueTextures_.count(texture)) opaque.insert(made);
        from.DestroyTexture(texture);
        return made;
    };
    for (auto& [id, t] : textures_) t.texture = move(t.texture);
    // One that did not move is gone: drawing with it (or into it) is skipped, not done untextured.
    std::erase_if(textures_, [](const auto& entry) { return !entry.second.texture; });
    text_.MoveTo(next, move);
    opaqueTextures_.swap(opaque);
    backend_ = &next;
    made_.clear();
    pending_ = nullptr;
    commands_.clear();
    frameVertices_.clear();
    frameIndices_.clear();
    lastCommands_.clear();
    lastVertices_.clear();
    lastIndices_.clear();
    // The clip the last frame left, which is what the painter believes the backend's to be; the new
    // backend's picture is empty.
    next.SetClip(clipOn_ ? &clip_ : nullptr);
    redrawAll_ = true;
}

}  // namespace qv
