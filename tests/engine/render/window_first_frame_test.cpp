// On an X display with GL, the window's first frame is drawn by the game's own rasteriser before the window
// and its renderer exist, and the renderer (GL, or the rasteriser on the window's surface where GL runs on
// the processor) takes every texture over for the frames after it. What the player sees must not change at
// the handover: a layer drawn once into a render texture, a picture, text and clipped translucent drawing
// look the same in the second frame as in the first. Where the GL could only rasterise on the processor the
// GL library is never loaded, and the window shows the first frame as soon as it opens.
// Needs an X server (DISPLAY); skipped without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/window_surface_pixels.h"

namespace qv {
namespace {

constexpr int W = 400, H = 240;

struct Scene {
    TextureId layer = kNoTexture;
    TextureId picture = kNoTexture;

    void Make(Painter& p) {
        layer = p.CreateRenderTexture(W + 200, 120);
        ASSERT_NE(layer, kNoTexture);
        ASSERT_TRUE(p.SetRenderTarget(layer));
        p.FillRect(0, 40, W + 200, 80, {0.2f, 0.6f, 0.3f, 0.7f});
        p.FillRect(0, 30, W + 200, 10, {0.1f, 0.3f, 0.1f, 1.0f});
        p.SetRenderTarget(kNoTexture);
        std::vector<uint8_t> rgba(16 * 16 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const size_t texel = i / 4;
            const bool light = ((texel % 16) / 4 + (texel / 16) / 4) % 2 == 0;
            rgba[i] = light ? 240 : 40, rgba[i + 1] = 120, rgba[i + 2] = light ? 30 : 200, rgba[i + 3] = 255;
        }
        picture = p.CreateTexture(16, 16, rgba.data());
        ASSERT_NE(picture, kNoTexture);
        p.MarkOpaque(picture);
    }

    void Frame(Display& display, Engine& engine) {
        display.BeginFrame(engine);
        Painter& p = display.painter();
        p.Clear({0.49f, 0.78f, 0.95f, 1.0f});
        const auto quad = [&](TextureId t, float x, float y, float w, float h, Color c) {
            const PaintVertex v[4] = {{{x, y}, c, {0, 0}},
                                      {{x + w, y}, c, {1, 0}},
                                      {{x + w, y + h}, c, {1, 1}},
                                      {{x, y + h}, c, {0, 1}}};
            const int idx[6] = {0, 1, 3, 1, 2, 3};
            p.DrawTriangles(v, 4, idx, 6, t);
        };
        quad(layer, -100, 100, W + 200, 120, Color::White());
        quad(picture, 20, 20, 64, 64, Color::White());
        TextStyle style;
        style.size = 28;
        style.bold = true;
        style.outline = 2;
        p.DrawText("Ride on", {110, 30}, 200, style);
        p.SetClip(200, 0, 100, H);
        p.FillRect(150, 150, 200, 40, {0.9f, 0.2f, 0.1f, 0.6f});
        p.SetClip(0, 0, 0, 0);
        display.EndFrame(engine);
    }
};

std::vector<Color> Pixels(Display& d) {
    std::vector<Color> out;
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) out.push_back(d.ReadPixel(x, y));
    return out;
}

SDL_Window* OpenedWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Without a GPU device the window is the game's own rasteriser's from the first frame on, and the GL
// library is not loaded; a renderer named by the player is still made.
TEST(WindowFirstFrame, WithoutAGpuDeviceTheGlLibraryIsNotLoaded) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    struct Case {
        const char* renderer;  // SDL_RENDER_DRIVER, or null for what the machine offers
        const char* expected;  // the start of what the log says draws the window
    };
    // A machine with a GPU device may give the window a GL on the GPU: the other test covers that.
    for (const char* device :
         {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0", "/dev/mali0", "/dev/galcore", "/dev/dxg"})
        if (std::filesystem::exists(device)) GTEST_SKIP() << "a GPU device: " << device;
    for (const Case& c :
         {Case{nullptr, "Window drawn by the game's own rasteriser (GL would rasterise on the processor"},
          Case{"opengl", "Window renderer: opengl"}}) {
        SCOPED_TRACE(c.renderer ? c.renderer : "(none named)");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        if (c.renderer) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.renderer);
        std::vector<std::string> lines;
        const int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
        Engine engine;
        std::string error;
        auto window = Display::Open({false, W, H}, error);
        if (!window) {
            Log::RemoveSink(sink);
            SDL_ResetHints();
            GTEST_SKIP() << "no window on the X display: " << error;
        }
        window->SetKeepFrames(true);
        Scene scene;
        scene.Make(window->painter());
        scene.Frame(*window, engine);
        Log::RemoveSink(sink);

        std::string drawnBy;
        for (const std::string& line : lines)
            if (line.rfind("Window drawn by", 0) == 0 || line.rfind("Window renderer:", 0) == 0)
                drawnBy = line;
        EXPECT_EQ(drawnBy.rfind(c.expected, 0), 0u) << drawnBy;
        if (!c.renderer) {
            EXPECT_EQ(SDL_GL_GetProcAddress("glGetString"), nullptr) << "the GL library was loaded";
            // The window opened with the first frame on it.
            const std::vector<Color> shown = WindowSurfacePixels(OpenedWindow()), drawn = Pixels(*window);
            ASSERT_EQ(shown.size(), drawn.size());
            int differing = 0;
            for (size_t i = 0; i < shown.size(); ++i)
                differing += shown[i].r != drawn[i].r || shown[i].g != drawn[i].g || shown[i].b != drawn[i].b;
            EXPECT_EQ(differing, 0);
        }
        window.reset();
        SDL_ResetHints();
    }
}

TEST(WindowFirstFrame, TheRendererTakingOverShowsTheSamePicture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    Engine engine;
    std::string error;
    auto window = Display::Open({false, W, H}, error);
    if (!window) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        GTEST_SKIP() << "no window on the X display: " << error;
    }
    window->SetKeepFrames(true);
    Scene scene;
    scene.Make(window->painter());

    scene.Frame(*window, engine);
    const std::vector<Color> first = Pixels(*window);
    bool windowMade = false;
    for (Uint32 id = 1; id < 64 && !windowMade; ++id) windowMade = SDL_GetWindowFromID(id) != nullptr;
    EXPECT_TRUE(windowMade) << "the window is open once its first frame is drawn";

    for (int frame = 2; frame <= 3; ++frame) {
        scene.Frame(*window, engine);
        const std::vector<Color> later = Pixels(*window);
        ASSERT_EQ(later.size(), first.size());
        // Two rasterisers may round a blend differently by a step; nothing more.
        int differing = 0;
        for (size_t i = 0; i < first.size(); ++i)
            if (std::fabs(first[i].r - later[i].r) > 2.5f / 255 ||
                std::fabs(first[i].g - later[i].g) > 2.5f / 255 ||
                std::fabs(first[i].b - later[i].b) > 2.5f / 255)
                ++differing;
        EXPECT_LT(differing, W * H / 200) << "frame " << frame << " against the first";
    }
    const Color ridge = window->ReadPixel(200, 135);
    EXPECT_LT(ridge.g, 0.4f) << "the layer's opaque ridge is still there";
    const Color checker = window->ReadPixel(25, 25);
    EXPECT_GT(checker.r, 0.8f) << "the picture is still there";
    window.reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace qv
