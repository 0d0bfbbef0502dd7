// Blending in the headless twin, pixel for pixel: whatever path a span of pixels takes (four at a time or
// one by one), each result is the exactly rounded straight-alpha "over" of what was there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"

namespace qv {
namespace {

constexpr int W = 61;  // not a multiple of four: every row ends in a ragged tail
constexpr int H = 12;  // a row for each case of colour and alpha

struct Rgb {
    int r, g, b;
};

int Over(int s, int a, int d) {
    return static_cast<int>(std::lround((s * a + d * (255 - a)) / 255.0));
}

// Bytes that visit every alpha, the clear and the solid ones included, in runs and alone.
std::vector<uint8_t> Pattern(int width, int height, bool opaque, uint32_t seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    uint32_t x = seed;
    for (size_t i = 0; i < rgba.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        rgba[i] = static_cast<uint8_t>(x >> 24);
    }
    for (int p = 0; p < width * height; ++p) {
        uint8_t& a = rgba[4 * p + 3];
        if (opaque || (p / 8) % 3 == 0)
            a = 255;  // a run of solid texels
        else if ((p / 8) % 3 == 1 && p % 5 != 0)
            a = 0;  // mostly clear, with the odd translucent one
    }
    return rgba;
}

class Blend : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto opened = Display::Open({true, W, H}, error);
        ASSERT_TRUE(opened) << error;
        display = opened.get();
        Display::Install(engine, std::move(opened));
        Painter& p = display->painter();
        const auto pixels = Pattern(W, H, true, 7);
        backdrop = p.CreateTexture(W, H, pixels.data());
        Blit(backdrop);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) background.push_back(Read(x, y));
    }
    // The texture one texel to a pixel over the whole picture, faded by `alpha` (of 255).
    void Blit(TextureId texture, int alpha = 255) {
        const Color c = Color::White().WithAlpha(static_cast<float>(alpha) / 255.0f);
        const PaintVertex v[4] = {
            {{0, 0}, c, {0, 0}}, {{W, 0}, c, {1, 0}}, {{W, H}, c, {1, 1}}, {{0, H}, c, {0, 1}}};
        const int idx[6] = {0, 1, 3, 1, 2, 3};
        display->painter().DrawTriangles(v, 4, idx, 6, texture);
    }
    Rgb Read(int x, int y) {
        const Color c = display->ReadPixel(x, y);
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
    Rgb Under(int x, int y) const { return background[static_cast<size_t>(y) * W + x]; }

    Engine engine;
    Display* display = nullptr;
    TextureId backdrop = kNoTexture;
    std::vector<Rgb> background;
};

TEST_F(Blend, TranslucentColoursOverEveryPixel) {
    const Rgb colours[] = {{200, 40, 90}, {0, 255, 17}, {255, 255, 255}};
    const int alphas[] = {1, 77, 128, 254};
    for (int row = 0; row < H; ++row) {
        const Rgb c = colours[row % 3];
        const int alpha = alphas[row / 3];
        display->painter().FillRect(0, static_cast<float>(row), W, 1,
                                    {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha / 255.0f});
        for (int x = 0; x < W; ++x) {
            const Rgb got = Read(x, row), d = Under(x, row);
            ASSERT_EQ(got.r, Over(c.r, alpha, d.r)) << "alpha " << alpha << " at " << x << "," << row;
            ASSERT_EQ(got.g, Over(c.g, alpha, d.g)) << "alpha " << alpha << " at " << x << "," << row;
            ASSERT_EQ(got.b, Over(c.b, alpha, d.b)) << "alpha " << alpha << " at " << x << "," << row;
        }
    }
}

TEST_F(Blend, TexelsBlittedOneToOne) {
    const auto texels = Pattern(W, H, false, 99);
    Blit(display->painter().CreateTexture(W, H, texels.data()));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* t = &texels[(static_cast<size_t>(y) * W + x) * 4];
            const Rgb got = Read(x, y), d = Under(x, y);
            ASSERT_EQ(got.r, Over(t[0], t[3], d.r)) << "texel alpha " << int(t[3]) << " at " << x << "," << y;
            ASSERT_EQ(got.g, Over(t[1], t[3], d.g)) << "texel alpha " << int(t[3]) << " at " << x << "," << y;
            ASSERT_EQ(got.b, Over(t[2], t[3], d.b)) << "texel alpha " << int(t[3]) << " at " << x << "," << y;
        }
}

// Faded by the vertex alpha (a text's shadow), a texel's alpha is scaled once and it blends as before; a
// render texture's premultiplied colour is scaled with its alpha.
TEST_F(Blend, TexelsBlittedFaded) {
    Painter& p = display->painter();
    const auto texels = Pattern(W, H, false, 99);
    const TextureId plain = p.CreateTexture(W, H, texels.data());
    const TextureId layer = p.CreateRenderTexture(W, H);
    ASSERT_NE(layer, kNoTexture);
    ASSERT_TRUE(p.SetRenderTarget(layer));
    Blit(plain);  // over clear: premultiplied texels
    ASSERT_TRUE(p.SetRenderTarget(kNoTexture));
    auto scaled = [](int v, int fade) { return static_cast<int>(std::lround(v * fade / 255.0)); };
    for (const bool premultiplied : {false, true})
        for (const int fade : {1, 77, 254}) {
            Blit(backdrop);
            Blit(premultiplied ? layer : plain, fade);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint8_t* t = &texels[(static_cast<size_t>(y) * W + x) * 4];
                    const int a = scaled(t[3], fade);
                    const Rgb got = Read(x, y), d = Under(x, y);
                    // Premultiplied: the layer holds Over(c, ta, 0), scaled by the fade, plus what shows
                    // through.
                    auto over = [&](int c, int under) {
                        return premultiplied
                                   ? std::min(255, scaled(Over(c, t[3], 0), fade) + Over(0, a, under))
                                   : Over(c, a, under);
                    };
                    ASSERT_EQ(got.r, over(t[0], d.r)) << "fade " << fade << " at " << x << "," << y;
                    ASSERT_EQ(got.g, over(t[1], d.g)) << "fade " << fade << " at " << x << "," << y;
                    ASSERT_EQ(got.b, over(t[2], d.b)) << "fade " << fade << " at " << x << "," << y;
                }
        }
}

// A texture one texel wide (a sky kept as its column) stretched over the picture, a row at a time as one
// colour, looks exactly like a wider texture of that column repeated, stretched the same way texel by texel.
TEST_F(Blend, ColumnStretchedLikeItsRepeats) {
    Painter& p = display->painter();
    constexpr int ROWS = 5;  // fewer texels than pixels down the picture: rows between texels are filtered
    const auto column = Pattern(1, ROWS, false, 3);
    std::vector<uint8_t> repeated;
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < 3; ++x) repeated.insert(repeated.end(), &column[y * 4], &column[y * 4 + 4]);
    const TextureId narrow = p.CreateTexture(1, ROWS, column.data());
    const TextureId wide = p.CreateTexture(3, ROWS, repeated.data());
    auto picture = [&](TextureId texture) {
        Blit(backdrop);
        Blit(texture);
        std::vector<Rgb> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) out.push_back(Read(x, y));
        return out;
    };
    const auto got = picture(narrow), want = picture(wide);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgb& g = got[static_cast<size_t>(y) * W + x];
            const Rgb& w = want[static_cast<size_t>(y) * W + x];
            ASSERT_TRUE(g.r == w.r && g.g == w.g && g.b == w.b) << "at " << x << "," << y;
        }
}

// A render texture keeps premultiplied colour: drawn back, its colour adds to what shows through it.
TEST_F(Blend, RenderTextureCompositedOver) {
    Painter& p = display->painter();
    const TextureId layer = p.CreateRenderTexture(W, H);
    ASSERT_NE(layer, kNoTexture);
    const Rgb c{230, 120, 9};
    const int alpha = 90;
    ASSERT_TRUE(p.SetRenderTarget(layer));
    p.FillRect(0, 0, W, H, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha / 255.0f});
    ASSERT_TRUE(p.SetRenderTarget(kNoTexture));
    Blit(layer);
    auto composite = [&](int s, int d) {
        const int premultiplied = Over(s, alpha, 0);
        return std::min(255, premultiplied + Over(0, alpha, d));
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgb got = Read(x, y), d = Under(x, y);
            ASSERT_EQ(got.r, composite(c.r, d.r)) << x << "," << y;
            ASSERT_EQ(got.g, composite(c.g, d.g)) << x << "," << y;
            ASSERT_EQ(got.b, composite(c.b, d.b)) << x << "," << y;
        }
}

// A layer drawn into again after it was shown shows what it holds now: runs of one colour found in it
// before (filled without reading them) are found again.
TEST_F(Blend, RenderTextureDrawnIntoAgain) {
    Painter& p = display->painter();
    const TextureId layer = p.CreateRenderTexture(W, H);
    ASSERT_NE(layer, kNoTexture);
    const Rgb first{200, 30, 40}, second{10, 220, 90};
    auto fill = [&](Rgb c, float width) {
        ASSERT_TRUE(p.SetRenderTarget(layer));
        p.FillRect(0, 0, width, H, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f});
        ASSERT_TRUE(p.SetRenderTarget(kNoTexture));
        Blit(layer);
    };
    fill(first, W);
    fill(second, 20);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgb want = x < 20 ? second : first, got = Read(x, y);
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << x << "," << y;
        }
}

}  // namespace
}  // namespace qv
