// The real game's frame in the headless twin: batched drawing and background layers painted once must leave
// the picture as it was.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<Color> pixels;
};

Picture Grab(Display& display) {
    Picture p{display.width(), display.height(), {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels.push_back(display.ReadPixel(x, y));
    return p;
}

Picture LoadPng(const std::string& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = rgba->w;
    p.height = rgba->h;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            p.pixels.push_back({px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f});
        }
    SDL_FreeSurface(rgba);
    return p;
}

// Root mean square difference over the colour channels, 0..1.
double Rmse(const Picture& a, const Picture& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const Color &p = a.pixels[i], &q = b.pixels[i];
        sum += (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
    }
    return std::sqrt(sum / (3.0 * static_cast<double>(a.pixels.size())));
}

class RealFrameTest : public ::testing::Test {
  protected:
    RealFrameTest() { Log::SetStderr(false); }
    ~RealFrameTest() override { Log::SetStderr(true); }

    // A new player's first picture of map 1: the start-up and the bike waiting at the start, 120 frames in.
    void StartMapOne() {
        HomeGameOptions options;
        options.drawing = true;
        options.width = 1280;
        options.height = 720;
        game = std::make_unique<HomeGame>(options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        while (game->engine().frameCount() < 120) game->Frame();
    }
    std::unique_ptr<HomeGame> game;
};

// The reference is map 1's first picture as the twin draws it. It was first the frame as the twin drew it
// before drawing was batched (one call per run of triangles, SDL's software rasteriser), matched within
// 3.4 % RMSE by the batched twin; it was drawn again by the batched twin when map 1 itself changed (its
// ground, the opening count over the ride, the star time by the timer). Edges may fall a fraction of a
// pixel differently from one rasteriser to the next, so the pictures match within 4 % RMSE, and nothing
// large may move: no pixel in a hundred is off by a quarter. QV_WRITE_REFERENCE=FILE writes the frame, to
// draw the reference again after a change of what map 1 shows.
TEST_F(RealFrameTest, MapOneLooksAsItsReferencePicture) {
    StartMapOne();
    if (const char* out = std::getenv("QV_WRITE_REFERENCE")) {
        std::string error;
        ASSERT_TRUE(game->display().SaveScreenshot(out, error)) << error;
    }
    const Picture before = LoadPng(std::string(QV_TESTS_DIR) + "/engine/render/pictures/map1.png");
    ASSERT_EQ(before.width, 1280) << IMG_GetError();
    const Picture now = Grab(game->display());
    ASSERT_EQ(now.width, before.width);
    ASSERT_EQ(now.height, before.height);
    EXPECT_LT(Rmse(now, before), 0.04);
    int far = 0;
    for (size_t i = 0; i < now.pixels.size(); ++i) {
        const Color &p = now.pixels[i], &q = before.pixels[i];
        if (std::fabs(p.r - q.r) > 0.25f || std::fabs(p.g - q.g) > 0.25f || std::fabs(p.b - q.b) > 0.25f)
            ++far;
    }
    EXPECT_LT(far, static_cast<int>(now.pixels.size() / 100));
}

// Background layers blitted from their textures show what drawing their shapes shows: same places (within
// the half pixel the blit is rounded to), same colours, no dark fringes from the texture's alpha.
TEST_F(RealFrameTest, BackgroundLayersFromTheirTexturesLookAsDrawnDirectly) {
    StartMapOne();
    const Picture cached = Grab(game->display());
    std::vector<ShapeRenderer*> renderers;
    for (auto& root : game->home().roots()) root->GetComponentsInChildren(renderers, true);
    int layers = 0;
    for (ShapeRenderer* r : renderers)
        if (r->cacheAsTexture) {
            r->cacheAsTexture = false;
            ++layers;
        }
    ASSERT_GT(layers, 3) << "map 1's background has no cached layers";
    game->engine().Frame(0.0f);
    const Picture direct = Grab(game->display());
    EXPECT_LT(Rmse(cached, direct), 0.01);
}

}  // namespace
}  // namespace qv
