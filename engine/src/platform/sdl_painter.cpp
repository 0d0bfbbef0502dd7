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

// SDL's software rasteriser visits every pixel of a triangle's bounding box, and a blended triangle also
// goes through a temporary surface of that size. So on the software renderer long triangles are cut along
// their longest edge until they are short (thin feather slivers shorter still), and opaque triangles are
// drawn without blending. On a GPU renderer both are left alone: the picture is the same either way.
constexpr float SOFTWARE_MAX_EDGE_OPAQUE = 96.0f;
constexpr float SOFTWARE_MAX_EDGE_BLENDED = 32.0f;

void SdlPainter::Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float maxEdge, int depth) {
    auto len2 = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
        return dx * dx + dy * dy;
    };
    float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
    float longest = std::max({ab, bc, ca});
    if (longest <= maxEdge * maxEdge || depth > 12) {
        int base = static_cast<int>(split_.size());
        split_.insert(split_.end(), {a, b, c});
        splitIndices_.insert(splitIndices_.end(), {base, base + 1, base + 2});
        return;
    }
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        SDL_Vertex m;
        m.position = {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f};
        m.color = {static_cast<Uint8>((p.color.r + q.color.r + 1) / 2), static_cast<Uint8>((p.color.g + q.color.g + 1) / 2),
                   static_cast<Uint8>((p.color.b + q.color.b + 1) / 2), static_cast<Uint8>((p.color.a + q.color.a + 1) / 2)};
        m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f};
        return m;
    };
    if (longest == ab) {
        SDL_Vertex m = mid(a, b);
        Split(a, m, c, maxEdge, depth + 1);
        Split(m, b, c, maxEdge, depth + 1);
    } else if (longest == bc) {
        SDL_Vertex m = mid(b, c);
        Split(a, b, m, maxEdge, depth + 1);
        Split(a, m, c, maxEdge, depth + 1);
    } else {
        SDL_Vertex m = mid(c, a);
        Split(a, b, m, maxEdge, depth + 1);
        Split(m, b, c, maxEdge, depth + 1);
    }
}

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
        if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1)) return false;
    }
    // Two triangles on the same corners would share all three; a rectangle needs both diagonals' ends.
    auto corner = [&](int k) { return (scratch_[idx[k]].position.x == x1 ? 1 : 0) + (scratch_[idx[k]].position.y == y1 ? 2 : 0); };
    int seen = 0;
    for (int k = 0; k < 6; ++k) seen |= 1 << corner(k);
    return seen == 15;
}

void SdlPainter::Submit(SDL_Texture* texture, bool blend, size_t begin, size_t end) {
    if (end <= begin) return;
    SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (!software_) {
        SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), &indices_[begin],
                           static_cast<int>(end - begin));
        return;
    }
    split_.clear();
    splitIndices_.clear();
    const float maxEdge = blend ? SOFTWARE_MAX_EDGE_BLENDED : SOFTWARE_MAX_EDGE_OPAQUE;
    for (size_t i = begin; i + 2 < end; i += 3) {
        // SDL draws a pair of triangles forming an upright rectangle of one colour as a rectangle fill or a
        // blit, much faster than any triangles: such pairs pass whole.
        if (i + 5 < end && IsUprightRect(&indices_[i])) {
            for (int k = 0; k < 6; ++k) {
                splitIndices_.push_back(static_cast<int>(split_.size()));
                split_.push_back(scratch_[indices_[i + k]]);
            }
            i += 3;
            continue;
        }
        Split(scratch_[indices_[i]], scratch_[indices_[i + 1]], scratch_[indices_[i + 2]], maxEdge, 0);
    }
    SDL_RenderGeometry(renderer_, texture, split_.data(), static_cast<int>(split_.size()), splitIndices_.data(),
                       static_cast<int>(splitIndices_.size()));
}

void SdlPainter::DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount,
                               TextureId texture) {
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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
    SDL_Color c = ToSdl(color);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Whole pixels keep glyphs sharp on renderers that sample the nearest texel.
    x = std::round(x);
    y = std::round(y);
    SDL_Vertex v[4] = {{{x, y}, c, {0, 0}}, {{x + fw, y}, c, {1, 0}}, {{x + fw, y + fh}, c, {1, 1}},
                       {{x, y + fh}, c, {0, 1}}};
    const int idx[6] = {0, 1, 3, 1, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

void SdlPainter::DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0.0f) return;
    TTF_Font* font = text_.Font(style.size, style.bold, 0);
    if (!font) return;
    const int outline = static_cast<int>(std::lround(std::max(0.0f, style.outline)));
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const bool shadow = style.shadowColor.a > 0.0f && (style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f);
    SplitLines(utf8, lines_);
    float y = topLeft.y;
    for (const std::string& line : lines_) {
        const SdlTextCache::Line* main = text_.Get(line, style.size, style.bold, 0);
        if (main) {
            float x = topLeft.x;
            if (boxWidth > 0.0f && style.align == TextAlign::Center) x += (boxWidth - main->width) * 0.5f;
            if (boxWidth > 0.0f && style.align == TextAlign::Right) x += boxWidth - main->width;
            const SdlTextCache::Line* rim = outline > 0 ? text_.Get(line, style.size, style.bold, outline) : nullptr;
            if (shadow) {
                const SdlTextCache::Line* s = rim ? rim : main;
                float o = rim ? static_cast<float>(outline) : 0.0f;
                DrawTextLine(s->texture, x - o + style.shadowOffset.x, y - o + style.shadowOffset.y, s->width,
                             s->height, style.shadowColor);
            }
            if (rim) DrawTextLine(rim->texture, x - outline, y - outline, rim->width, rim->height, style.outlineColor);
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
        return {0.55f * style.size * static_cast<float>(longest), style.size * static_cast<float>(lines_.size())};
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
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        Log::Error(std::string("Texture not made: ") + SDL_GetError());
        return kNoTexture;
    }
    SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bool opaque = true;
    for (size_t i = 3, n = static_cast<size_t>(width) * height * 4; i < n && opaque; i += 4) opaque = rgba[i] == 255;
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
