// Shapes drawn again unchanged hand over their last triangles: what reaches the painter must be exactly what
// cutting them afresh gives, and anything that changes the cut must cut them afresh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/display.h"
#include "engine/render/kept_shapes.h"
#include "engine/render/vector_canvas.h"
#include "game/core/clock.h"
#include "game/core/pref_keys.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

// Everything the canvas hands the painter, byte for byte, in order.
class CapturingPainter : public Painter {
  public:
    explicit CapturingPainter(bool drawsRoundedRects = false) : drawsRoundedRects_(drawsRoundedRects) {}
    int width() const override { return 640; }
    int height() const override { return 480; }
    void Clear(Color) override {}
    void DrawTriangles(const PaintVertex* v, int vertexCount, const int* indices, int indexCount,
                       TextureId) override {
        Put("triangles", &vertexCount, sizeof vertexCount);
        Put(nullptr, v, sizeof(PaintVertex) * static_cast<size_t>(vertexCount));
        Put(nullptr, indices, sizeof(int) * static_cast<size_t>(indexCount));
    }
    bool FillRoundedRect(float x, float y, float w, float h, float radius, Color color) override {
        const float args[] = {x, y, w, h, radius, color.r, color.g, color.b, color.a};
        Put("rounded rect", args, sizeof args);
        return drawsRoundedRects_;
    }
    void SetClip(float, float, float, float) override {}
    void DrawText(const std::string&, Vec2, float, const TextStyle&) override {}
    Vec2 MeasureText(const std::string&, const TextStyle&) override { return {}; }
    TextureId CreateTexture(int, int, const uint8_t*) override { return 1; }
    void DestroyTexture(TextureId) override {}

    std::string calls;

  private:
    void Put(const char* what, const void* data, size_t size) {
        if (what) calls += std::string("|") + what + ":";
        calls.append(static_cast<const char*>(data), size);
    }
    bool drawsRoundedRects_;
};

Shape Panel() {  // upright and solid: asks the painter first where the canvas snaps to pixels
    Shape s;
    s.kind = ShapeKind::RoundedRect;
    s.center = {2.0f, 1.0f};
    s.size = {3.0f, 1.5f};
    s.cornerRadius = 0.3f;
    s.fill.color = {0.2f, 0.5f, 0.9f, 1.0f};
    s.outlineColor = {0.0f, 0.0f, 0.0f, 1.0f};
    s.outlineWidth = 0.05f;
    return s;
}

std::vector<Shape> Figure() {
    Shape hull;
    hull.points = {{0, 0}, {4, 0}, {4, 2}, {2, 3}, {0, 2}, {1, 1}};  // concave
    hull.fill.color = {0.9f, 0.3f, 0.1f, 1.0f};
    hull.outlineColor = {0.1f, 0.1f, 0.1f, 1.0f};
    hull.outlineWidth = 0.1f;
    hull.shadowColor = {0, 0, 0, 0.4f};
    Shape wheel;
    wheel.kind = ShapeKind::Circle;
    wheel.center = {1.0f, -0.5f};
    wheel.radius = 0.8f;
    wheel.fill.kind = FillKind::Radial;
    wheel.fill.from = wheel.center;
    wheel.fill.to = wheel.center + Vec2{0.8f, 0.0f};
    Shape spoke;
    spoke.kind = ShapeKind::Line;
    spoke.points = {{0.4f, -0.5f}, {1.6f, -0.5f}, {1.0f, 0.2f}};
    spoke.outlineColor = Color::White();
    spoke.outlineWidth = 0.05f;
    return {hull, Panel(), wheel, spoke};
}

const Affine2 PLACE{40.0f, 0.0f, 0.0f, -40.0f, 100.0f, 300.0f};

// The same draws, cut afresh every time, for comparison.
void DrawAfresh(VectorCanvas& canvas, const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) canvas.DrawShape(s);
}

struct Change {
    const char* what;
    void (*apply)(VectorCanvas& canvas, std::vector<Shape>& shapes);
    bool reused;  // the draw after the change still hands over the kept triangles
};

// Each case: a first frame, then the change, then the second frame. The painter sees exactly what cutting
// the shapes afresh gives, and the kept triangles are used only where nothing that shapes them changed.
TEST(KeptShapesTest, HandsThePainterWhatCuttingAfreshGives) {
    const Change changes[] = {
        {"nothing", [](VectorCanvas&, std::vector<Shape>&) {}, true},
        {"nothing, after other triangles in the batch",
         [](VectorCanvas& c, std::vector<Shape>&) {
             const Vec2 p[] = {{0, 0}, {1, 0}, {0, 1}};
             c.FillPolygon(p, 3, Fill{});
         },
         true},
        {"the transform moved by a pixel",
         [](VectorCanvas& c, std::vector<Shape>&) {
             Affine2 m = PLACE;
             m.tx += 1.0f;
             c.SetTransform(m);
         },
         false},
        {"the tint",
         [](VectorCanvas& c, std::vector<Shape>&) {
             c.SetTint({1, 1, 1, 0.5f});
         },
         false},
        {"snapping turned off", [](VectorCanvas& c, std::vector<Shape>&) { c.SetPixelSnapping(false); },
         false},
        {"a point moved in place", [](VectorCanvas&, std::vector<Shape>& s) { s[0].points[3].y += 0.25f; },
         false},
        {"a colour changed in place", [](VectorCanvas&, std::vector<Shape>& s) { s[2].fill.color2.g = 0.5f; },
         false},
        {"zero written as minus zero", [](VectorCanvas&, std::vector<Shape>& s) { s[0].points[0].x = -0.0f; },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        CapturingPainter keptPainter, freshPainter;
        VectorCanvas kept(keptPainter), fresh(freshPainter);
        std::vector<Shape> shapes = Figure(), freshShapes = Figure();
        KeptShapes memo;
        for (VectorCanvas* c : {&kept, &fresh}) c->SetTransform(PLACE);
        memo.Draw(kept, shapes, KeptShapes::Source::Mutable);
        DrawAfresh(fresh, freshShapes);
        EXPECT_FALSE(memo.reused());
        change.apply(kept, shapes);
        change.apply(fresh, freshShapes);
        memo.Draw(kept, shapes, KeptShapes::Source::Mutable);
        DrawAfresh(fresh, freshShapes);
        kept.Flush();
        fresh.Flush();
        EXPECT_EQ(memo.reused(), change.reused);
        EXPECT_TRUE(keptPainter.calls == freshPainter.calls) << "the painter was handed something else";
    }
}

// Where the kept triangles would not fit the batch, or the painter draws the panel itself, the shapes are
// cut afresh: the batch goes to the painter where it did before, and nothing is drawn twice.
TEST(KeptShapesTest, CutsAfreshWhereHandingOverWouldDrawOtherwise) {
    for (const bool painterDrawsPanels : {false, true}) {
        SCOPED_TRACE(painterDrawsPanels ? "the painter draws panels" : "the painter declines panels");
        CapturingPainter keptPainter(painterDrawsPanels), freshPainter(painterDrawsPanels);
        VectorCanvas kept(keptPainter), fresh(freshPainter);
        const std::vector<Shape> shapes = Figure();
        KeptShapes memo;
        for (VectorCanvas* c : {&kept, &fresh}) c->SetTransform(PLACE);
        memo.Draw(kept, shapes, KeptShapes::Source::Fixed);
        DrawAfresh(fresh, shapes);
        memo.Draw(kept, shapes, KeptShapes::Source::Fixed);
        DrawAfresh(fresh, shapes);
        EXPECT_EQ(memo.reused(), !painterDrawsPanels);
        // A batch all but full: the figure's own triangles would overflow it on the way.
        std::vector<PaintVertex> filler(60000 - 20);
        const int none[] = {0, 0, 0};
        for (VectorCanvas* c : {&kept, &fresh}) {
            c->Flush();
            c->AddTriangles(filler.data(), static_cast<int>(filler.size()), none, 3);
        }
        memo.Draw(kept, shapes, KeptShapes::Source::Fixed);
        DrawAfresh(fresh, shapes);
        EXPECT_FALSE(memo.reused());
        kept.Flush();
        fresh.Flush();
        EXPECT_TRUE(keptPainter.calls == freshPainter.calls) << "the painter was handed something else";
    }
}

// The returning player's home: the bike of the skin preview stands still while its rider breathes, and the
// icons stand still. A frame that hands over their kept triangles shows the picture of the frame before,
// pixel for pixel.
TEST(KeptShapesTest, TheHomeScreenLooksTheSameWithItsStillPartsHandedOver) {
    Log::SetStderr(false);
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("quorvane-kept-shapes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(profile);
    {
        PreferenceStore prefs(profile.string());
        prefs.SetInt(std::string(PrefKeys::MAP), 12);
        prefs.SetInt(std::string(PrefKeys::DAILY_BONUS), Clock::Today());
        prefs.Save();
    }
    {
        HomeGameOptions options;
        options.profileDir = profile.string();
        options.drawing = true;
        options.width = 640;
        options.height = 360;
        HomeGame game(options);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        game.Frames(40);
        Display& display = game.display();
        std::vector<Color> before;
        for (int y = 0; y < display.height(); ++y)
            for (int x = 0; x < display.width(); ++x) before.push_back(display.ReadPixel(x, y));
        const uint64_t reusedBefore = KeptShapes::reusedRuns();
        game.engine().Frame(0.0f);  // the same moment again
        EXPECT_GT(KeptShapes::reusedRuns() - reusedBefore, 5u) << "the still parts were cut again";
        size_t differing = 0, i = 0;
        for (int y = 0; y < display.height(); ++y)
            for (int x = 0; x < display.width(); ++x, ++i)
                if (!(display.ReadPixel(x, y) == before[i])) ++differing;
        EXPECT_EQ(differing, 0u);
    }
    std::filesystem::remove_all(profile);
    Log::SetStderr(true);
}

}  // namespace
}  // namespace qv
