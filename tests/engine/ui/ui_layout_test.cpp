/*
 * These tests check where interface rects land and what reaches the painter when they are drawn.
 * Each test builds canvases and rects through the fixture's helpers, then either reads the boxes
 * back directly or calls DrawOverlay with a RecordingPainter and inspects the recorded operations.
 * Expected numbers are in canvas units, with y growing downwards and the canvas 1080 units high,
 * or in window pixels, which are canvas units times the canvas scale.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "recording_painter.h"

namespace qv {
namespace {

class UiLayoutTest : public ::testing::Test {
  protected:
    // The order of these members matters: the scene and the UI system are both made from the
    // engine, so it must be declared first. The engine takes ownership of the UI system; `ui` only
    // points to it.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>(engine));

    Object* MakeCanvas(int sortOrder = 0) {
        Object* o = scene.CreateObject("Canvas");
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // Anchors are fractions of the parent's box, `size` is added to the span between them, and
    // `pos` moves the pivot away from the anchors. With equal anchors the span is zero and `size`
    // is the whole size.
    Rect* MakeRect(Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos) {
        Object* o = scene.CreateObject("r", parent);
        Rect* r = o->AddComponent<Rect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->size = size;
        r->anchoredPosition = pos;
        return r;
    }
};

void ExpectBox(const UiBox& got, const UiBox& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

TEST_F(UiLayoutTest, CanvasScalesByHeightAndAnchorsFollowTheWindowShape) {
    struct Shape {
        Vec2 window;
        float scale, canvasWidth;
    };
    // The second shape is 4:3: 960 / 1080 gives a scale of 0.889, and 1280 / 0.889 a canvas 1440
    // wide. Only the width changes with the shape.
    for (Shape s : {Shape{{1920, 1080}, 1.0f, 1920.0f}, Shape{{1280, 960}, 960.0f / 1080.0f, 1440.0f}}) {
        SCOPED_TRACE(s.window.x);
        ui->SetWindowSize(s.window);
        Object* canvas = MakeCanvas();
        const float W = s.canvasWidth;
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scale(), s.scale, 1e-5f);
        ExpectBox(canvas->GetComponent<Canvas>()->box(), {0, 0, W, 1080});

        Rect* centred = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {});
        ExpectBox(centred->CanvasBox(), {W / 2 - 100, 490, 200, 100});
        // Bottom-right corner, 20 px in: the pause-button kind of placement.
        Rect* corner = MakeRect(canvas, {1, 1}, {1, 1}, {1, 1}, {300, 120}, {-20, -20});
        // The pivot, here the rect's bottom-right corner, sits at (W - 20, 1060), so the top-left
        // is 300 and 120 before that.
        ExpectBox(corner->CanvasBox(), {W - 320, 940, 300, 120});
        UiBox px = corner->ScreenBox();
        ExpectBox(px, {(W - 320) * s.scale, 940 * s.scale, 300 * s.scale, 120 * s.scale});
        EXPECT_NEAR(px.x + px.w, s.window.x - 20 * s.scale, 0.01f);
        // A strip stretched across the top with 20 px margins.
        Rect* strip = MakeRect(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 10});
        // The anchors span the full W, and the negative width takes 40 off it. The pivot in the
        // middle splits that into 20 on each side.
        ExpectBox(strip->CanvasBox(), {20, 10, W - 40, 150});
        // A child stretched inside the corner rect, inset by 10.
        Rect* inset = MakeRect(&corner->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {});
        ExpectBox(inset->CanvasBox(), {W - 310, 950, 280, 100});
        scene.DestroyImmediate(*canvas);
    }
}

TEST_F(UiLayoutTest, ScaleGrowsAnElementAndItsChildrenAboutItsPivot) {
    Object* canvas = MakeCanvas();
    Rect* button = MakeRect(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {500, 500});
    Rect* label = MakeRect(&button->object(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {});
    // Unscaled, the button spans 400 to 600 by 450 to 550. Growing by 1.2 about its centre (500,
    // 500) gives 240×120 from (380, 440), and the label's 40 becomes 48.
    button->object().SetLocalScale({1.2f, 1.2f, 1.0f});
    ExpectBox(button->CanvasBox(), {380, 440, 240, 120});
    ExpectBox(label->CanvasBox(), {380, 440, 240, 48});
    EXPECT_NEAR(button->CanvasPosition().x, 500, 1e-3f);

    // The tutorial highlight: copied size and pivot, moved to another element's position.
    Rect* target = MakeRect(canvas, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-50, -50});
    // The scale goes back to 1 first, or the button would stay 240×120 and could not match the
    // target.
    button->object().SetLocalScale({1, 1, 1});
    // A canvas position is that of the pivot. With its old centre pivot the button would land 100
    // too far right and 50 too low. The two rects' anchors differ, so copying anchoredPosition
    // would not do.
    button->pivot = target->pivot;
    button->SetCanvasPosition(target->CanvasPosition());
    ExpectBox(button->CanvasBox(), target->CanvasBox());
}

TEST_F(UiLayoutTest, DrawsCanvasesBySortOrderChildrenOverParentsAndSkipsInactive) {
    ui->SetWindowSize({1280, 960});
    // Each image fills its parent, so all of them cover the same area and only colour and order
    // tell them apart.
    auto image = [&](Object* parent, Color c) {
        Rect* r = MakeRect(parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        r->object().AddComponent<Image>()->color = c;
        return &r->object();
    };
    // The higher canvas is made first, so creation order alone cannot produce the expected result.
    Object* top = MakeCanvas(5);
    Object* bottom = MakeCanvas(-1);
    Object* parent = image(top, {1, 0, 0, 1});
    image(parent, {0, 1, 0, 1});
    image(parent, {0, 0, 1, 1})->SetActive(false);
    image(bottom, {1, 1, 0, 1});
    Object* faded = image(top, {0, 1, 1, 1});
    faded->AddComponent<CanvasGroup>()->alpha = 0.25f;

    test::RecordingPainter painter(1280, 960);
    ui->DrawOverlay(painter);
    auto tris = painter.Of(test::RecordingPainter::Op::Triangles);
    // Five images are made and the inactive blue one draws nothing. The count is asserted because
    // the lines below index into the list.
    ASSERT_EQ(tris.size(), 4u);
    EXPECT_EQ(tris[0].color, (Color{1, 1, 0, 1}));  // sort order -1 first
    EXPECT_EQ(tris[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(tris[2].color, (Color{0, 1, 0, 1}));  // the child over its parent
    EXPECT_EQ(tris[3].color, (Color{0, 1, 1, 0.25f}));
    // A full-canvas image covers the whole window.
    EXPECT_NEAR(tris[1].min.x, 0, 0.01f);
    EXPECT_NEAR(tris[1].max.x, 1280, 0.01f);
    EXPECT_NEAR(tris[1].max.y, 960, 0.01f);
}

TEST_F(UiLayoutTest, TextDrawsThroughThePainterAtTheScaledSizeAndPlace) {
    ui->SetWindowSize({1280, 960});
    const float s = 960.0f / 1080.0f;
    Rect* r = MakeRect(MakeCanvas(), {0, 0}, {0, 0}, {0, 0}, {400, 100}, {100, 200});
    Text* t = r->object().AddComponent<Text>();
    t->text = "12.34";
    t->fontSize = 48;
    t->align = TextAlign::Center;
    t->verticalAlign = VerticalAlign::Bottom;
    t->outline = 3;

    test::RecordingPainter painter(1280, 960);
    ui->DrawOverlay(painter);
    auto texts = painter.Of(test::RecordingPainter::Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12.34");
    EXPECT_NEAR(texts[0].style.size, 48 * s, 1e-3f);
    EXPECT_NEAR(texts[0].style.outline, 3 * s, 1e-3f);
    EXPECT_EQ(texts[0].style.align, TextAlign::Center);
    EXPECT_NEAR(texts[0].min.x, 100 * s, 0.01f);
    EXPECT_NEAR(texts[0].max.x - texts[0].min.x, 400 * s, 0.01f);  // aligned within the rect's width
    // The rect's bottom is at 200 + 100 = 300 and the single line takes its font size of 48, so
    // its top is at 252, or 224 in window pixels.
    EXPECT_NEAR(texts[0].min.y, (300 - 48) * s, 0.01f);            // bottom-aligned
}

TEST_F(UiLayoutTest, FillAmountShowsPartOfTheImage) {
    Rect* r = MakeRect(MakeCanvas(), {0, 0}, {0, 0}, {0, 0}, {400, 100}, {100, 100});
    Image* bar = r->object().AddComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    test::RecordingPainter painter(1920, 1080);
    ui->DrawOverlay(painter);
    auto clips = painter.Of(test::RecordingPainter::Op::Clip);
    // One clip for the filled part, 100 + 0.25 × 400 = 200 at its right edge, and one that ends
    // it.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_NEAR(clips[0].max.x, 200, 0.01f);
    EXPECT_LE(clips[1].max.x - clips[1].min.x, 0.0f);  // clipping off again

    bar->fillMethod = FillMethod::Radial;
    bar->shape = ImageShape::Circle;
    // Without this the triangles of the first draw would be counted too.
    painter.ops.clear();
    ui->DrawOverlay(painter);
    auto tris = painter.Of(test::RecordingPainter::Op::Triangles);
    ASSERT_EQ(tris.size(), 1u);
    // A quarter turn clockwise from the top covers the top-right quarter only.
    EXPECT_NEAR(tris[0].min.x, 300, 0.01f);
    EXPECT_NEAR(tris[0].max.y, 150, 0.01f);
    // The centre is (300, 150), and 500 is the rect's own right edge: the circle stretches with
    // the 400×100 box.
    EXPECT_NEAR(tris[0].max.x, 500, 0.01f);
}

}  // namespace
}  // namespace qv
