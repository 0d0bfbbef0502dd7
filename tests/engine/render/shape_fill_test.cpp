// The headless twin fills some runs of triangles as one shape: a fan of one colour round a convex outline
// (buttons, discs), two triangles making an upright rectangle (fills, blits). Either way each pixel must
// come out as drawing the triangles one by one leaves it, edges and corners included, translucent colours
// blended once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"

namespace qv {
namespace {

constexpr int W = 72, H = 64;

struct Shape {
    const char* name;
    std::vector<PaintVertex> vertices;
    std::vector<int> indices;
    TextureId texture = kNoTexture;
};

std::vector<Vec2> Round(Vec2 centre, float radius, int corners, float spikes = 0.0f, float turn = 0.3f) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        const float r = radius * (i % 2 ? 1.0f - spikes : 1.0f);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return points;
}

// A fan from `centre` round `outline`, closed or not, as the interface draws its shapes.
Shape MakeFan(const char* name, Vec2 centre, const std::vector<Vec2>& outline, bool closed, Color colour) {
    Shape s{name, {{centre, colour, {}}}, {}};
    for (Vec2 p : outline) s.vertices.push_back({p, colour, {}});
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i + (closed ? 0 : 1) < n; ++i)
        s.indices.insert(s.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    return s;
}

Shape MakeRect(const char* name, float x0, float y0, float x1, float y1, Color colour) {
    return {name,
            {{{x0, y0}, colour, {}}, {{x1, y0}, colour, {}}, {{x1, y1}, colour, {}}, {{x0, y1}, colour, {}}},
            {0, 1, 3, 1, 2, 3}};
}

// Every pixel's colour alike in both pictures, or where the first difference is and how many there are.
void ExpectAlike(const std::vector<Color>& one, const std::vector<Color>& other, const std::string& what) {
    int differing = 0, first = -1;
    for (size_t i = 0; i < one.size() && i < other.size(); ++i) {
        const Color a = one[i], b = other[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << what << ": first at " << first % W << "," << first / W;
}

class ShapeFill : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto opened = Display::Open({true, W, H}, error);
        ASSERT_TRUE(opened) << error;
        display = opened.get();
        Display::Install(engine, std::move(opened));
    }
    // The shape drawn after a pattern of stripes; `oneByOne` turns every triangle's corners round and puts a
    // triangle of no area between them, so nothing sees a fan or a rectangle.
    std::vector<Color> Draw(const Shape& s, bool oneByOne) {
        Painter& p = display->painter();
        p.Clear({0.1f, 0.2f, 0.3f, 1.0f});
        for (int x = 0; x < W; x += 6) p.FillRect(static_cast<float>(x), 0, 3, H, {0.9f, 0.8f, 0.1f, 1.0f});
        std::vector<int> indices = s.indices;
        if (oneByOne) {
            indices.clear();
            for (size_t t = 0; t + 2 < s.indices.size(); t += 3)
                indices.insert(indices.end(), {s.indices[t + 1], s.indices[t + 2], s.indices[t], s.indices[t],
                                               s.indices[t], s.indices[t]});
        }
        p.DrawTriangles(s.vertices.data(), static_cast<int>(s.vertices.size()), indices.data(),
                        static_cast<int>(indices.size()), s.texture);
        display->EndFrame(engine);
        std::vector<Color> pixels;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) pixels.push_back(display->ReadPixel(x, y));
        return pixels;
    }

    Engine engine;
    Display* display = nullptr;
};

TEST_F(ShapeFill, FansAndRectanglesCoverWhatTheirTrianglesCover) {
    const Color glass{0.8f, 0.3f, 0.6f, 0.5f}, solid{0.2f, 0.7f, 0.4f, 1.0f};
    std::vector<Vec2> onCentres;  // an octagon with every corner on a pixel centre
    for (Vec2 p :
         std::vector<Vec2>{{20, 4}, {40, 4}, {54, 18}, {54, 38}, {40, 52}, {20, 52}, {6, 38}, {6, 18}})
        onCentres.push_back({p.x + 0.5f, p.y + 0.5f});
    const Shape shapes[] = {
        MakeFan("translucent disc", {35.3f, 31.7f}, Round({35.3f, 31.7f}, 24.6f, 48), true, glass),
        MakeFan("solid disc", {35.3f, 31.7f}, Round({35.3f, 31.7f}, 24.6f, 48), true, solid),
        MakeFan("disc centred off its middle", {30.0f, 25.0f}, Round({35.3f, 31.7f}, 24.6f, 40), true, glass),
        MakeFan("corners on pixel centres", {30.5f, 28.5f}, onCentres, true, glass),
        MakeFan("open sector", {4.2f, 60.1f}, Round({4.2f, 60.1f}, 55.0f, 64, 0.0f, -1.5f), false, glass),
        MakeFan("star (not convex)", {35.3f, 31.7f}, Round({35.3f, 31.7f}, 28.0f, 16, 0.6f), true, glass),
        MakeFan(
            "outline round twice", {35.3f, 31.7f},
            [] {
                auto once = Round({35.3f, 31.7f}, 24.6f, 12);
                auto twice = once;
                twice.insert(twice.end(), once.begin(), once.end());
                return twice;
            }(),
            false, glass),
        MakeRect("rectangle", 3.3f, 5.8f, 61.7f, 40.2f, glass),
        MakeRect("rectangle with edges through pixel centres", 3.5f, 5.0f, 61.5f, 40.5f, glass),
        MakeRect("rectangle past the edges", -10.0f, -3.7f, 90.2f, 30.0f, glass),
    };
    for (const Shape& s : shapes) {
        const std::vector<Color> together = Draw(s, false), apart = Draw(s, true);
        ExpectAlike(together, apart, s.name);
    }
}

// A column of texels stretched over a rectangle (a sky) is filled a row at a time, one colour a row: it must
// leave what its two triangles leave, rows that fall between texels filtered, edges that cut pixels and all.
TEST_F(ShapeFill, ColumnOfTexelsCoversWhatItsTrianglesCover) {
    constexpr int ROWS = 7;
    std::vector<uint8_t> rgba(ROWS * 4);
    for (int y = 0; y < ROWS; ++y) {
        const uint8_t alpha[ROWS] = {255, 255, 0, 140, 255, 30, 255};
        rgba[4 * y] = static_cast<uint8_t>(37 * y), rgba[4 * y + 1] = static_cast<uint8_t>(200 - 23 * y);
        rgba[4 * y + 2] = static_cast<uint8_t>(90 + 11 * y), rgba[4 * y + 3] = alpha[y];
    }
    Painter& p = display->painter();
    const TextureId column = p.CreateTexture(1, ROWS, rgba.data());
    ASSERT_NE(column, kNoTexture);
    const Color white = Color::White();
    const auto stretched = [&](const char* name, float x0, float y0, float x1, float y1, float u0, float u1,
                               float v0, float v1) {
        return Shape{name,
                     {{{x0, y0}, white, {u0, v0}},
                      {{x1, y0}, white, {u1, v0}},
                      {{x1, y1}, white, {u1, v1}},
                      {{x0, y1}, white, {u0, v1}}},
                     {0, 1, 3, 1, 2, 3},
                     column};
    };
    const Shape shapes[] = {
        stretched("sky down the picture", 0, 0, W, H, 0.5f, 0.5f, 0, 1),
        stretched("band of columns, cut edges", 8.3f, 2.6f, 40.7f, 57.2f, 0.5f, 0.5f, 0, 1),
        stretched("texture's width stretched", 3.1f, -5.4f, 69.9f, 50.8f, 0, 1, 0.1f, 0.93f),
        stretched("upside down, past the texture", 12.2f, 7.7f, 60.4f, 62.1f, 0.5f, 0.5f, 1.2f, -0.3f),
    };
    for (const Shape& s : shapes) {
        const std::vector<Color> together = Draw(s, false), apart = Draw(s, true);
        ExpectAlike(together, apart, s.name);
    }
    p.DestroyTexture(column);
}

// A filtered texture drawn turned and stretched (the ground's strip), whole and again through clips one
// column wide: rows whose texels all lie inside the texture take a quicker path than rows reaching its
// edges, and runs of them are sampled four pixels at a time, and a clip changes which rows and runs those
// are, so equal pixels show the paths sample alike, for a texture and a (premultiplied) render texture.
TEST_F(ShapeFill, TurnedTextureSamplesAlikeWholeAndClippedToColumns) {
    constexpr int TW = 16, TH = 8;
    std::vector<uint8_t> rgba(TW * TH * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i * 97 + (i >> 2) * 31) & 255);
    for (int k = 3; k < TW * TH * 4; k += 4) rgba[k] = k % 3 ? 255 : static_cast<uint8_t>(rgba[k] | 128);
    Painter& p = display->painter();
    const TextureId texels = p.CreateTexture(TW, TH, rgba.data());
    ASSERT_NE(texels, kNoTexture);
    // The same texels drawn into a render texture, which keeps them premultiplied.
    const TextureId target = p.CreateRenderTexture(TW, TH);
    ASSERT_NE(target, kNoTexture);
    ASSERT_TRUE(p.SetRenderTarget(target));
    const PaintVertex full[] = {{{0, 0}, Color::White(), {0, 0}},
                                {{TW, 0}, Color::White(), {1, 0}},
                                {{TW, TH}, Color::White(), {1, 1}},
                                {{0, TH}, Color::White(), {0, 1}}};
    const int fullIndices[] = {0, 1, 3, 1, 2, 3};
    p.DrawTriangles(full, 4, fullIndices, 6, texels);
    p.SetRenderTarget(kNoTexture);
    const Color tints[] = {{1, 1, 1, 1}, {0.9f, 0.6f, 0.3f, 0.8f}};
    for (const TextureId tex : {texels, target})
        for (const Color tint : tints) {
            // Corners beyond the texture's edges (u, v outside 0..1) and a slope, so rows cross the edges.
            const PaintVertex quad[] = {{{4.3f, 14.2f}, tint, {-0.1f, 0.0f}},
                                        {{66.8f, 3.1f}, tint, {1.05f, 0.0f}},
                                        {{69.2f, 47.6f}, tint, {1.05f, 1.1f}},
                                        {{2.7f, 60.4f}, tint, {-0.1f, 1.1f}}};
            const int indices[] = {0, 1, 2, 0, 2, 3};
            auto draw = [&](bool columns) {
                p.Clear({0.1f, 0.2f, 0.3f, 1.0f});
                for (int x = 0; x < (columns ? W : 1); ++x) {
                    if (columns) p.SetClip(static_cast<float>(x), 0, 1, H);
                    p.DrawTriangles(quad, 4, indices, 6, tex);
                }
                p.SetClip(0, 0, 0, 0);
                display->EndFrame(engine);
                std::vector<Color> pixels;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) pixels.push_back(display->ReadPixel(x, y));
                return pixels;
            };
            const std::vector<Color> whole = draw(false), columns = draw(true);
            ExpectAlike(whole, columns,
                        std::string(tex == target ? "render texture" : "texture") + ", tint alpha " +
                            std::to_string(tint.a));
        }
    p.DestroyTexture(texels);
    p.DestroyTexture(target);
}

}  // namespace
}  // namespace qv
