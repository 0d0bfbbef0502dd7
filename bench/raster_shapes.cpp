// Shapes drawn at random through the rasteriser, as the game makes them: feathered rims (two triangles of
// one colour fading out), gradients, level-edged triangles with corners on pixel centres, discs drawn as
// fans and small fading triangles, some clipped, 400 pictures of 300 shapes. Writes the pictures one after
// another to the file named; bench/same_shapes.sh builds it against two checkouts and compares the files.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/software_raster.h"

using namespace qv;
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: raster_shapes OUTPUT_FILE\n");
        return 2;
    }
    const int W = 320, H = 200;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SoftwareRaster r(s);
    std::mt19937 rng(1234);
    auto uf = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto ui = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto col = [&]() {
        return SDL_Color{(Uint8)ui(0, 255), (Uint8)ui(0, 255), (Uint8)ui(0, 255), (Uint8)ui(0, 255)};
    };
    auto snap = [&](float v) {
        int k = ui(0, 3);
        return k == 0 ? std::floor(v) + 0.5f : k == 1 ? std::floor(v) : v;
    };
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    for (int round = 0; round < 400; ++round) {
        r.Clear({(Uint8)ui(0, 255), (Uint8)ui(0, 255), (Uint8)ui(0, 255), 255});
        if (ui(0, 2) == 0) {
            SDL_Rect c{ui(-10, W), ui(-10, H), ui(0, W), ui(0, H)};
            r.SetClip(&c);
        } else
            r.SetClip(nullptr);
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        for (int k = 0; k < 300; ++k) {
            const int kind = ui(0, 4);
            const int base = (int)v.size();
            if (kind == 0) {  // rim quad: inner edge alpha a, outer alpha 0, one colour
                SDL_Color c = col();
                SDL_Color o = c;
                o.a = 0;
                float x = uf(-20, W + 20), y = uf(-20, H + 20), dx = uf(-60, 60), dy = uf(-60, 60);
                float len = std::sqrt(dx * dx + dy * dy) + 1e-3f, nx = -dy / len, ny = dx / len;
                v.push_back({{x, y}, c, {}});
                v.push_back({{x + dx, y + dy}, c, {}});
                v.push_back({{x + nx, y + ny}, o, {}});
                v.push_back({{x + dx + nx, y + dy + ny}, o, {}});
                idx.insert(idx.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
            } else if (kind == 1) {  // gradient triangle
                for (int j = 0; j < 3; ++j)
                    v.push_back({{snap(uf(-20, W + 20)), snap(uf(-20, H + 20))},
                                 ui(0, 3) ? col() : SDL_Color{10, 20, 30, 255},
                                 {}});
                idx.insert(idx.end(), {base, base + 1, base + 2});
            } else if (kind == 2) {  // flat triangle with level edges
                SDL_Color c = col();
                float y0 = snap(uf(-5, H)), y1 = snap(uf(-5, H));
                v.push_back({{snap(uf(0, W)), y0}, c, {}});
                v.push_back({{snap(uf(0, W)), y0}, c, {}});
                v.push_back({{snap(uf(0, W)), y1}, c, {}});
                idx.insert(idx.end(), {base, base + 1, base + 2});
            } else if (kind == 3) {  // fan: a disc
                SDL_Color c = col();
                float cx = uf(0, W), cy = uf(0, H), rad = uf(1, 50);
                int n = ui(4, 40);
                v.push_back({{cx, cy}, c, {}});
                for (int j = 0; j < n; ++j) {
                    float a = 6.2831853f * j / n;
                    v.push_back({{cx + rad * std::cos(a), cy + rad * std::sin(a)}, c, {}});
                }
                for (int j = 0; j < n; ++j)
                    idx.insert(idx.end(), {base, base + 1 + j, base + 1 + (j + 1) % n});
            } else {  // alpha-only triangle with varying alpha, small
                SDL_Color c = col();
                float x = uf(0, W), y = uf(0, H);
                for (int j = 0; j < 3; ++j) {
                    SDL_Color cc = c;
                    cc.a = (Uint8)ui(0, 255);
                    v.push_back({{x + uf(-6, 6), y + uf(-6, 6)}, cc, {}});
                }
                idx.insert(idx.end(), {base, base + 1, base + 2});
            }
        }
        r.Draw(nullptr, v.data(), (int)v.size(), idx.data(), (int)idx.size(), false);
        std::fwrite(s->pixels, 4, W * H, out);
    }
    std::fclose(out);
}
