#include "platform/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"

namespace qv {
namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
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

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlPainter::~SdlPainter() {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex.texture);
    for (auto& [r, tex] : corners_) SDL_DestroyTexture(tex);
}

int SdlPainter::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlPainter::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlPainter::Clear(Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// SDL's software renderer draws an upright rectangle of one colour (a fill or a blit) many times faster than
// the same pixels as triangles, and opaque triangles faster without blending. So triangles are handed over in
// runs of opaque and translucent ones, and rectangle pairs go to the rectangle paths. (Cutting large
// triangles smaller does not pay: the seams it makes show, and banded triangulation already keeps boxes
// tight.)
bool SdlPainter::IsUprightRect(const int* idx) const {
    const SDL_Vertex& first = scratch_[idx[0]];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = scratch_[idx[k]];
        if (std::memcmp(&v.color, &first.color, sizeof(SDL_Color)) != 0) return false;
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = scratch_[idx[k]];
        if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1))
            return false;
    }
    // Two triangles on the same corners would share all three; a rectangle needs both diagonals' ends.
    auto corner = [&](int k) {
        return (scratch_[idx[k]].position.x == x1 ? 1 : 0) + (scratch_[idx[k]].position.y == y1 ? 2 : 0);
    };
    int seen = 0;
    for (int k = 0; k < 6; ++k) seen |= 1 << corner(k);
    return seen == 15;
}

template <class F>
bool SdlPainter::DrawUprightRect(SDL_Texture* texture, const int* idx, F&& flushPending) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = scratch_[idx[k]];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    const SDL_Color c = scratch_[idx[0]].color;
    if (!texture) {
        // The rectangle fill lands on whole pixels; a rectangle between fractional edges (part of moving
        // art) stays triangles so it meets its neighbours exactly.
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
        if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1)) return false;
        flushPending();
        FillRect(x0, y0, x1 - x0, y1 - y0, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
        return true;
    }
    // The texture coordinates must run the same way as the corners (no mirroring) for a plain blit.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = scratch_[idx[k]];
        if (v.position.x == x0 && v.position.y == y0) u0 = v.tex_coord.x, v0 = v.tex_coord.y;
        if (v.position.x == x1 && v.position.y == y1) u1 = v.tex_coord.x, v1 = v.tex_coord.y;
    }
    if (u1 <= u0 || v1 <= v0) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)),
                 static_cast<int>(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return false;
    flushPending();
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void SdlPainter::Submit(SDL_Texture* texture, bool blend, size_t begin, size_t end) {
    if (end <= begin) return;
    SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (!software_) {
        SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()),
                           &indices_[begin], static_cast<int>(end - begin));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(end - begin) / 3;
        return;
    }
    split_.clear();
    splitIndices_.clear();
    auto flushSplit = [&] {
        if (!splitIndices_.empty()) {
            SDL_RenderGeometry(renderer_, texture, split_.data(), static_cast<int>(split_.size()),
                               splitIndices_.data(), static_cast<int>(splitIndices_.size()));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(splitIndices_.size()) / 3;
        }
        split_.clear();
        splitIndices_.clear();
    };
    for (size_t i = begin; i + 2 < end; i += 3) {
        // A pair of triangles forming an upright rectangle of one colour is a rectangle fill or a blit,
        // SDL's fastest paths (the geometry path costs several times more for the same pixels).
        if (i + 5 < end && IsUprightRect(&indices_[i]) &&
            DrawUprightRect(texture, &indices_[i], flushSplit)) {
            i += 3;
            continue;
        }
        const int base = static_cast<int>(split_.size());
        for (int k = 0; k < 3; ++k) split_.push_back(scratch_[indices_[i + k]]);
        splitIndices_.insert(splitIndices_.end(), {base, base + 1, base + 2});
    }
    flushSplit();
}

void SdlPainter::DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices,
                               int indexCount, TextureId texture) {
    if (vertexCount <= 0 || indexCount < 3) return;
    const Texture* tex = nullptr;
    if (texture != kNoTexture) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        tex = &it->second;
    }
    scratch_.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        const PaintVertex& v = vertices[i];
        scratch_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    // Runs of opaque and of translucent triangles, in the order given, each drawn in the cheapest mode.
    indices_.clear();
    size_t runStart = 0;
    bool runBlend = false;
    const bool textureOpaque = !tex || tex->opaque;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        bool blend = !textureOpaque || scratch_[a].color.a != 255 || scratch_[b].color.a != 255 ||
                     scratch_[c].color.a != 255;
        if (blend != runBlend && indices_.size() > runStart) {
            Submit(tex ? tex->texture : nullptr, runBlend, runStart, indices_.size());
            runStart = indices_.size();
        }
        runBlend = blend;
        indices_.insert(indices_.end(), {a, b, c});
    }
    Submit(tex ? tex->texture : nullptr, runBlend, runStart, indices_.size());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPainter::FillRect(float x, float y, float w, float h, Color color) {
    if (w <= 0.0f || h <= 0.0f) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlPainter::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    // Nine pieces: four corner blits from a cached disc and three rectangle fills, all fast paths of every
    // SDL renderer; a panel costs a handful of calls instead of a hundred feathered triangles.
    constexpr int MAX_RADIUS = 128;
    float x0 = std::round(x), y0 = std::round(y), x1 = std::round(x + w), y1 = std::round(y + h);
    if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) return true;
    int r = static_cast<int>(std::lround(std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f)));
    if (r > MAX_RADIUS) return false;
    if (r < 1) {
        FillRect(x0, y0, x1 - x0, y1 - y0, color);
        return true;
    }
    SDL_Texture*& disc = corners_[r];
    if (!disc) {
        const int size = 2 * r;
        std::vector<Uint32> px(static_cast<size_t>(size) * size);
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                float d = std::hypot(i + 0.5f - r, j + 0.5f - r);
                Uint32 a = static_cast<Uint32>(std::lround(Clamp01(r - d + 0.5f) * 255.0f));
                px[static_cast<size_t>(j) * size + i] = (a << 24) | 0xffffffu;
            }
        disc = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
        if (!disc) return false;
        SDL_UpdateTexture(disc, nullptr, px.data(), size * 4);
        SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
    }
    const float fr = static_cast<float>(r);
    FillRect(x0, y0 + fr, x1 - x0, (y1 - y0) - 2 * fr, color);
    FillRect(x0 + fr, y0, (x1 - x0) - 2 * fr, fr, color);
    FillRect(x0 + fr, y1 - fr, (x1 - x0) - 2 * fr, fr, color);
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(disc, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(disc, c.a);
    const SDL_Rect src[4] = {{0, 0, r, r}, {r, 0, r, r}, {r, r, r, r}, {0, r, r, r}};
    const SDL_FRect dst[4] = {
        {x0, y0, fr, fr}, {x1 - fr, y0, fr, fr}, {x1 - fr, y1 - fr, fr, fr}, {x0, y1 - fr, fr, fr}};
    for (int k = 0; k < 4; ++k) SDL_RenderCopyF(renderer_, disc, &src[k], &dst[k]);
    stats_.drawCalls += 4;
    stats_.triangles += 8;
    return true;
}

void SdlPainter::SetClip(float x, float y, float w, float h) {
    if (w <= 0.0f || h <= 0.0f) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    int x1 = static_cast<int>(std::ceil(x + w)), y1 = static_cast<int>(std::ceil(y + h));
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::DrawTextLine(SDL_Texture* texture, float x, float y, int w, int h, Color color) {
    // The text is rasterised in its colour; only a translucent style needs the (slower) alpha modulation.
    // Whole pixels keep glyphs sharp on renderers that sample the nearest texel.
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    ++stats_.drawCalls;
    stats_.triangles += 2;
}

void SdlPainter::DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0.0f) return;
    TTF_Font* font = text_.Font(style.size, style.bold, 0);
    if (!font) return;
    const int outline = static_cast<int>(std::lround(std::max(0.0f, style.outline)));
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const bool shadow =
        style.shadowColor.a > 0.0f && (style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f);
    SplitLines(utf8, lines_);
    float y = topLeft.y;
    for (const std::string& line : lines_) {
        const SdlTextCache::Line* main = text_.Get(line, style.size, style.bold, 0, ToSdl(style.color));
        if (main) {
            float x = topLeft.x;
            if (boxWidth > 0.0f && style.align == TextAlign::Center) x += (boxWidth - main->width) * 0.5f;
            if (boxWidth > 0.0f && style.align == TextAlign::Right) x += boxWidth - main->width;
            const SdlTextCache::Line* rim =
                outline > 0 ? text_.Get(line, style.size, style.bold, outline, ToSdl(style.outlineColor))
                            : nullptr;
            if (shadow) {
                // The shadow has the silhouette of the outermost layer, rasterised in the shadow's own
                // colour.
                const SdlTextCache::Line* s = text_.Get(line, style.size, style.bold, rim ? outline : 0,
                                                        ToSdl(style.shadowColor.WithAlpha(1)));
                float o = rim ? static_cast<float>(outline) : 0.0f;
                if (s)
                    DrawTextLine(s->texture, x - o + style.shadowOffset.x, y - o + style.shadowOffset.y,
                                 s->width, s->height, style.shadowColor);
            }
            if (rim)
                DrawTextLine(rim->texture, x - outline, y - outline, rim->width, rim->height,
                             style.outlineColor);
            DrawTextLine(main->texture, x, y, main->width, main->height, style.color);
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
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        Log::Error(std::string("Texture not made: ") + SDL_GetError());
        return kNoTexture;
    }
    SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bool opaque = true;
    for (size_t i = 3, n = static_cast<size_t>(width) * height * 4; i < n && opaque; i += 4)
        opaque = rgba[i] == 255;
    TextureId id = nextTexture_++;
    textures_[id] = {tex, opaque};
    return id;
}

void SdlPainter::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

}  // namespace qv
