// A window on a machine without a GPU (the dummy video driver has none, like a desktop without GL) is drawn
// in software. A layer larger than the window, drawn partly off it, is what a ride's background is: SDL's
// own software renderer read far outside such a texture and crashed. The window must show it as the
// headless twin does, frame after frame and after a resize.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/window_surface_pixels.h"

namespace qv {
namespace {

constexpr int W = 480, H = 800;
// The layer as a ride at 480×800 makes it: wider and taller than the window, its left part off the window.
constexpr int LAYER_W = 1799, LAYER_H = 816;
constexpr float LAYER_X = -810.0f, LAYER_Y = -8.0f;

struct Drawing {
    Display* display = nullptr;
    TextureId layer = kNoTexture;

    // One frame: the layer, a translucent band over it and a square at `x` (the part that changes).
    void Frame(Engine& engine, float x) {
        display->BeginFrame(engine);
        Painter& p = display->painter();
        const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
        p.Clear({0.49f, 0.78f, 0.95f, 1.0f});
        const PaintVertex v[4] = {{{LAYER_X, LAYER_Y}, Color::White(), {0, 0}},
                                  {{LAYER_X + LAYER_W, LAYER_Y}, Color::White(), {1, 0}},
                                  {{LAYER_X + LAYER_W, LAYER_Y + LAYER_H}, Color::White(), {1, 1}},
                                  {{LAYER_X, LAYER_Y + LAYER_H}, Color::White(), {0, 1}}};
        const int idx[6] = {0, 1, 3, 1, 2, 3};
        p.DrawTriangles(v, 4, idx, 6, layer);
        p.FillRect(0, h * 0.3f, w, 60, {1.0f, 1.0f, 1.0f, 0.4f});
        p.FillRect(x, h * 0.6f, 40, 40, {0.9f, 0.2f, 0.1f, 1.0f});
        display->EndFrame(engine);
    }
};

// The layer's art: translucent hills with an opaque ridge, drawn into a render texture.
TextureId MakeLayer(Painter& p) {
    const TextureId layer = p.CreateRenderTexture(LAYER_W, LAYER_H);
    if (layer == kNoTexture || !p.SetRenderTarget(layer)) return kNoTexture;
    p.FillRect(0, 400, LAYER_W, LAYER_H - 400, {0.2f, 0.6f, 0.3f, 0.6f});
    p.FillRect(0, 380, LAYER_W, 20, {0.1f, 0.3f, 0.1f, 1.0f});
    const PaintVertex hill[3] = {{{1200, 400}, {0.3f, 0.5f, 0.2f, 0.8f}, {}},
                                 {{1450, 120}, {0.3f, 0.5f, 0.2f, 0.8f}, {}},
                                 {{1750, 400}, {0.3f, 0.5f, 0.2f, 0.8f}, {}}};
    const int idx[3] = {0, 1, 2};
    p.DrawTriangles(hill, 3, idx, 3);
    p.SetRenderTarget(kNoTexture);
    return layer;
}

std::vector<Color> Pixels(Display& d) {
    std::vector<Color> out;
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) out.push_back(d.ReadPixel(x, y));
    return out;
}

int Differing(const std::vector<Color>& a, const std::vector<Color>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) ++n;
    return n;
}

TEST(WindowWithoutGpu, ShowsALayerLargerThanTheWindowAsTheHeadlessTwinDoes) {
    // Whatever the machine has, the window gets SDL's software renderer, as a player without GL does.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Engine windowEngine, twinEngine;
    std::string error;
    auto window = Display::Open({false, W, H}, error);
    ASSERT_TRUE(window) << error;
    auto twin = Display::Open({true, W, H}, error);
    ASSERT_TRUE(twin) << error;
    window->SetKeepFrames(true);
    Drawing inWindow{window.get(), MakeLayer(window->painter())};
    Drawing headless{twin.get(), MakeLayer(twin->painter())};
    ASSERT_NE(inWindow.layer, kNoTexture);

    // Frames that change in one small place: after the first (drawn whole), the window shows them in part.
    SDL_Window* opened = nullptr;  // the one window of this test's process, made with the first frame
    for (float x : {20.0f, 40.0f, 60.0f}) {
        inWindow.Frame(windowEngine, x);
        headless.Frame(twinEngine, x);
        for (Uint32 id = 1; id < 64 && !opened; ++id) opened = SDL_GetWindowFromID(id);
        ASSERT_TRUE(opened);
        const std::vector<Color> twinPixels = Pixels(*twin);
        EXPECT_EQ(Differing(Pixels(*window), twinPixels), 0) << "square at " << x;
        EXPECT_EQ(Differing(WindowSurfacePixels(opened), twinPixels), 0)
            << "square at " << x << ", on the window";
    }
    const int64_t redrawn = window->painter().stats().redrawnPixels;
    EXPECT_TRUE(redrawn > 0 && redrawn < static_cast<int64_t>(W) * H)
        << "a frame that changed little is shown in part: " << redrawn;
    const Color ridge = window->ReadPixel(100, 380);
    EXPECT_LT(ridge.g, 0.35f) << "the layer's opaque ridge shows";

    // A resized window is drawn at its new size.
    SDL_SetWindowSize(opened, 640, 360);
    inWindow.Frame(windowEngine, 100.0f);
    EXPECT_EQ(window->width(), 640);
    EXPECT_EQ(window->height(), 360);
    EXPECT_GT(window->ReadPixel(639, 5).b, 0.9f) << "the sky reaches the new corner";
    EXPECT_EQ(Differing(WindowSurfacePixels(opened), Pixels(*window)), 0)
        << "the resized window shows the whole frame";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
}

}  // namespace
}  // namespace qv
