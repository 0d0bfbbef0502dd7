#include "platform/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/log.h"

namespace qv {
namespace {

// A batch this large is handed over even if nothing else ends it, so the buffers stay a fixed size.
constexpr size_t MAX_BATCH_VERTICES = 1 << 17;
// Separate rectangles a changed frame is redrawn in at most (each one replays the frame's calls).
constexpr size_t MAX_DAMAGE_RECTS = 8;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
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

SdlPainter::SdlPainter(PaintBackend& backend) : backend_(backend), text_(backend) {}

SdlPainter::~SdlPainter() {
    for (auto& [id, tex] : textures_) backend_.DestroyTexture(tex.texture);
}

int SdlPainter::width() const {
    return backend_.width();
}

int SdlPainter::height() const {
    return backend_.height();
}

void SdlPainter::Run(const Command& c, const SDL_Vertex* vertices, const int* indices) {
    switch (c.kind) {
        case Command::Kind::Draw:
            backend_.Draw(c.texture, vertices, static_cast<int>(c.vertexCount), indices,
                          static_cast<int>(c.indexCount));
            break;
        case Command::Kind::Clear:
            if (!c.on) backend_.Clear(c.color);
            break;
        case Command::Kind::Clip:
            backend_.SetClip(c.on ? &c.rect : nullptr);
            break;
        case Command::Kind::Target:
            backend_.SetTarget(c.texture);
            break;
    }
}

void SdlPainter::Emit(const Command& command, const SDL_Vertex* vertices, const int* indices) {
    if (!skipUnchanged_) {
        Run(command, vertices, indices);
        return;
    }
    Command c = command;
    Mix(frameHash_, &c.kind, sizeof c.kind);
    Mix(frameHash_, &c.texture, sizeof c.texture);
    Mix(frameHash_, &c.rect, sizeof c.rect);
    Mix(frameHash_, &c.on, sizeof c.on);
    Mix(frameHash_, &c.color, sizeof c.color);
    if (c.kind == Command::Kind::Draw) {
        c.firstVertex = frameVertices_.size();
        c.firstIndex = frameIndices_.size();
        frameVertices_.insert(frameVertices_.end(), vertices, vertices + c.vertexCount);
        frameIndices_.insert(frameIndices_.end(), indices, indices + c.indexCount);
        Mix(frameHash_, vertices, c.vertexCount * sizeof(SDL_Vertex));
        Mix(frameHash_, indices, c.indexCount * sizeof(int));
    }
    commands_.push_back(c);
}

void SdlPainter::Flush() {
    if (!indices_.empty()) {
        Command c{Command::Kind::Draw};
        c.texture = pending_;
        c.vertexCount = vertices_.size();
        c.indexCount = indices_.size();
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
        const bool linesMade = text_.linesMade() != linesSeen_;
        drawn = texturesMade_ || linesMade || frameHash_ != lastHash_;
        linesSeen_ = text_.linesMade();
        // New textures may sit where freed ones were: calls naming them cannot be compared with the last
        // frame's, so such a frame is drawn whole.
        damage_.clear();
        const bool small = drawn && !redrawAll_ && !texturesMade_ && !linesMade && FindDamage(damage_);
        const bool partial = small && backend_.keepsPicture();
        // A frame that changed little is kept for the next, which likely changes as little.
        backend_.KeepPicture(small);
        if (partial) {
            for (const SDL_Rect& d : damage_) RunInside(d);
        } else if (drawn) {
            for (const Command& c : commands_)
                Run(c, frameVertices_.data() + c.firstVertex, frameIndices_.data() + c.firstIndex);
        }
        if (drawn) {
            lastCommands_.swap(commands_);
            lastVertices_.swap(frameVertices_);
            lastIndices_.swap(frameIndices_);
            lastWidth_ = backend_.width();
            lastHeight_ = backend_.height();
            redrawAll_ = false;
        }
        startClipOn_ = clipOn_;
        startClip_ = clip_;
        lastHash_ = frameHash_;
        frameHash_ = 1469598103934665603ULL;
        texturesMade_ = false;
        commands_.clear();
        frameVertices_.clear();
        frameIndices_.clear();
    }
    for (BackendTexture t : doomed_) backend_.DestroyTexture(t);
    doomed_.clear();
    if (drawn) backend_.Finish();
    text_.EndFrame();
    return drawn;
}

namespace {

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool finite = true;
    void Add(const SDL_Vertex* v, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const float x = v[i].position.x, y = v[i].position.y;
            if (!std::isfinite(x) || !std::isfinite(y)) finite = false;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    bool empty() const { return x0 > x1 || y0 > y1; }
    // The pixels whose centres the box can reach, one more all round.
    SDL_Rect Pixels() const {
        const int px0 = static_cast<int>(std::floor(x0)) - 1, py0 = static_cast<int>(std::floor(y0)) - 1;
        const int px1 = static_cast<int>(std::ceil(x1)) + 1, py1 = static_cast<int>(std::ceil(y1)) + 1;
        return {px0, py0, px1 - px0, py1 - py0};
    }
};

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool SdlPainter::FindDamage(std::vector<SDL_Rect>& damage) const {
    const int w = backend_.width(), h = backend_.height();
    if (lastCommands_.size() != commands_.size() || w != lastWidth_ || h != lastHeight_) return false;
    // Each call's change on its own: an idle screen's few small animations far apart are redrawn as a few
    // small rectangles, not as the one large rectangle round them all.
    std::vector<Box> changes;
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
                const bool sameShape =
                    now.texture == before.texture && now.vertexCount == before.vertexCount &&
                    now.indexCount == before.indexCount &&
                    std::memcmp(ix, lastIndices_.data() + before.firstIndex, now.indexCount * sizeof(int)) ==
                        0;
                Box changed;
                if (!sameShape) {
                    changed.Add(v, now.vertexCount);
                    changed.Add(lv, before.vertexCount);
                    changes.push_back(changed);
                    break;
                }
                // One batch holds much art; only the triangles that moved (where they were and are) count.
                for (size_t t = 0; t + 2 < now.indexCount; t += 3) {
                    bool moved = false;
                    for (size_t k = 0; k < 3 && !moved; ++k) {
                        const int i = ix[t + k];
                        moved = i < 0 || static_cast<size_t>(i) >= now.vertexCount ||
                                std::memcmp(&v[i], &lv[i], sizeof(SDL_Vertex)) != 0;
                    }
                    if (!moved) continue;
                    for (size_t k = 0; k < 3; ++k) {
                        const int i = ix[t + k];
                        if (i < 0 || static_cast<size_t>(i) >= now.vertexCount) continue;
                        changed.Add(&v[i], 1);
                        changed.Add(&lv[i], 1);
                    }
                }
                if (!changed.empty()) changes.push_back(changed);
                break;
            }
        }
    }
    const SDL_Rect screen{0, 0, w, h};
    for (const Box& b : changes) {
        if (!b.finite) return false;
        SDL_Rect r = b.Pixels(), on{};
        if (SDL_IntersectRect(&r, &screen, &on)) damage.push_back(on);
    }
    if (damage.empty()) return false;
    // Rectangles that overlap, or lie so close that one round both costs little more, become one, until
    // a few are left: each is drawn with the whole frame's calls clipped to it.
    auto area = [](const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; };
    for (;;) {
        size_t bestA = 0, bestB = 0;
        int64_t bestGrowth = INT64_MAX;
        for (size_t a = 0; a < damage.size(); ++a)
            for (size_t b = a + 1; b < damage.size(); ++b) {
                SDL_Rect u{};
                SDL_UnionRect(&damage[a], &damage[b], &u);
                const int64_t growth = area(u) - area(damage[a]) - area(damage[b]);
                if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
            }
        if (bestGrowth == INT64_MAX || (damage.size() <= MAX_DAMAGE_RECTS && bestGrowth > 0)) break;
        SDL_UnionRect(&damage[bestA], &damage[bestB], &damage[bestA]);
        damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    int64_t total = 0;
    for (const SDL_Rect& r : damage) total += area(r);
    // Past half the screen, comparing and clipping saves little over drawing it all.
    return total * 2 <= static_cast<int64_t>(w) * h;
}

void SdlPainter::RunInside(const SDL_Rect& damage) {
    // The frame's own clips, narrowed to the damage; a draw outside the damage is left out.
    bool clipOn = startClipOn_;
    SDL_Rect clip = startClip_, inside{};
    auto narrow = [&] {
        const bool any =
            clipOn ? SDL_IntersectRect(&clip, &damage, &inside) == SDL_TRUE : (inside = damage, true);
        if (any) backend_.SetClip(&inside);
        return any;
    };
    bool visible = narrow();
    for (const Command& c : commands_) {
        const SDL_Vertex* v = frameVertices_.data() + c.firstVertex;
        switch (c.kind) {
            case Command::Kind::Clip:
                clipOn = c.on;
                clip = c.rect;
                visible = narrow();
                break;
            case Command::Kind::Clear: {
                // A clear ignores the clip: the whole damage is filled, then the frame's clip goes back.
                backend_.SetClip(&damage);
                const float x0 = static_cast<float>(damage.x), y0 = static_cast<float>(damage.y);
                const float x1 = x0 + static_cast<float>(damage.w), y1 = y0 + static_cast<float>(damage.h);
                const SDL_Vertex quad[4] = {{{x0, y0}, c.color, {0, 0}},
                                            {{x1, y0}, c.color, {0, 0}},
                                            {{x1, y1}, c.color, {0, 0}},
                                            {{x0, y1}, c.color, {0, 0}}};
                const int idx[6] = {0, 1, 3, 1, 2, 3};
                backend_.Draw(nullptr, quad, 4, idx, 6);
                if (visible) backend_.SetClip(&inside);
                break;
            }
            case Command::Kind::Draw: {
                if (!visible) break;
                Box box;
                box.Add(v, c.vertexCount);
                SDL_Rect reach = box.Pixels(), overlap{};
                if (box.empty() || !SDL_IntersectRect(&reach, &inside, &overlap)) break;
                Run(c, v, frameIndices_.data() + c.firstIndex);
                break;
            }
            case Command::Kind::Target:
                break;  // never in a frame drawn in part
        }
    }
    // The backend's clip as the frame left it, which is what the painter believes it to be.
    backend_.SetClip(clipOn ? &clip : nullptr);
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
    for (int i = 0; i < vertexCount; ++i) {
        const PaintVertex& v = vertices[i];
        vertices_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
    }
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
    TTF_Font* font = text_.Font(style.size, style.bold, 0);
    if (!font) return;
    const int outline = static_cast<int>(std::lround(std::max(0.0f, style.outline)));
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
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
    TTF_Font* font = text_.Font(style.size, style.bold, 0);
    SplitLines(utf8, lines_);
    if (!font) {  // no font: a fair guess keeps layouts sane
        size_t longest = 0;
        for (auto& l : lines_) longest = std::max(longest, l.size());
        return {0.55f * style.size * static_cast<float>(longest),
                style.size * static_cast<float>(lines_.size())};
    }
    int widest = 0;
    for (const std::string& line : lines_) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    float lines = static_cast<float>(lines_.size());
    float height = (lines - 1.0f) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    return {static_cast<float>(widest), height};
}

TextureId SdlPainter::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return kNoTexture;
    BackendTexture tex = backend_.CreateTexture(width, height, rgba, true);
    if (!tex) return kNoTexture;
    texturesMade_ = true;
    TextureId id = nextTexture_++;
    textures_[id] = {tex, false};
    return id;
}

TextureId SdlPainter::CreateRenderTexture(int width, int height) {
    if (width <= 0 || height <= 0) return kNoTexture;
    Flush();
    BackendTexture tex = backend_.CreateTarget(width, height);
    if (!tex) return kNoTexture;
    texturesMade_ = true;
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
    return backend_.ReadAlpha(it->second.texture, width, height, alpha);
}

void SdlPainter::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (pending_ == it->second.texture) Flush();
    if (pending_ == it->second.texture) pending_ = nullptr;
    // Calls kept for the end of the frame may still use it.
    if (skipUnchanged_)
        doomed_.push_back(it->second.texture);
    else
        backend_.DestroyTexture(it->second.texture);
    textures_.erase(it);
}

}  // namespace qv
