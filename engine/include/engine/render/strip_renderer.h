// A textured strip along a chain of points: the surface of the ground, a ramp's deck, a rope bridge. The
// chain is the top edge; the strip hangs `thickness` below it (to the right of the direction of travel),
// its pattern repeating every `tileLength` along the chain. Below the strip the ground can be filled down
// by `fillDepth` with a vertical gradient. Only the part of the chain inside the view is tessellated.
#pragma once

#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/render/painter.h"
#include "engine/render/world_renderer.h"

namespace qv {

enum class StripPatternKind { Grass, Stripes, Planks, Checker, Rock };

template <>
struct EnumNames<StripPatternKind> {
    static constexpr std::array<NamedValue<StripPatternKind>, 5> names{
        {{StripPatternKind::Grass, "grass"},
         {StripPatternKind::Stripes, "stripes"},
         {StripPatternKind::Planks, "planks"},
         {StripPatternKind::Checker, "checker"},
         {StripPatternKind::Rock, "rock"}}};
};

// A procedural tile, made once per distinct pattern. `top` is the surface band (grass, paint), `base` the
// body and `accent` the details (pebbles, grain, stripes).
struct StripPattern {
    StripPatternKind kind = StripPatternKind::Grass;
    Color top = {0.36f, 0.72f, 0.25f, 1.0f};
    Color base = {0.55f, 0.36f, 0.2f, 1.0f};
    Color accent = {0.42f, 0.26f, 0.14f, 1.0f};
    int seed = 1;

    template <class F>
    static void Reflect(F& f) {
        f.Field("kind", &StripPattern::kind);
        f.Field("top", &StripPattern::top);
        f.Field("base", &StripPattern::base);
        f.Field("accent", &StripPattern::accent);
        f.Field("seed", &StripPattern::seed);
    }
    std::string Key() const;
    // RGBA8 pixels of one tile, width × height.
    void Generate(int width, int height, std::vector<uint8_t>& rgba) const;
};

class StripRenderer : public WorldRenderer {
  public:
    std::vector<Vec2> points;  // the top edge, local units
    float thickness = 0.6f;    // local units
    float tileLength = 2.0f;   // local units along the chain per pattern repeat
    StripPattern pattern;
    float fillDepth = 0.0f;  // local units of fill below the strip's lowest point; 0 for none
    Color fillColor = {0.45f, 0.29f, 0.16f, 1.0f};
    Color fillColor2 = {0.3f, 0.18f, 0.1f, 1.0f};

    template <class F>
    static void Reflect(F& f) {
        ReflectRenderer(f);
        f.Field("points", &StripRenderer::points, "m");
        f.Field("thickness", &StripRenderer::thickness, "m");
        f.Field("tileLength", &StripRenderer::tileLength, "m");
        f.Field("pattern", &StripRenderer::pattern);
        f.Field("fillDepth", &StripRenderer::fillDepth, "m");
        f.Field("fillColor", &StripRenderer::fillColor);
        f.Field("fillColor2", &StripRenderer::fillColor2);
    }

    void Draw(RenderContext& ctx) override;
    void AddCover(RenderContext& ctx, ScreenCover& cover) override;
    bool LocalBounds(Rect2& out) const override;

  private:
    // The segments reaching into `view` (local units), first to last; false when none do. Also the lowest
    // point of the chain and the floor the earth is filled down to.
    bool VisibleSegments(const Rect2& view, float& lowest, float& floorY, int& first, int& last) const;
    std::vector<PaintVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qv
