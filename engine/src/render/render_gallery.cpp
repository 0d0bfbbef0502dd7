/*
 * Builds a demonstration scene that puts the renderers side by side: shapes, strips, sprites,
 * particles and a screen overlay. Small helpers make colours, fills and shapes by value, so they
 * can be nested, and Add puts a component on a new object in a named layer. BuildRenderGallery
 * uses them to fill the scene from the sky forward, then hands the overlay to the engine. Shapes
 * within one renderer are painted in the order they are pushed, so later ones lie on top.
 */
#include "engine/render/render_gallery.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/vector_canvas.h"

namespace qv {
namespace {

// Base height that the props stand on; the wavy ground strip swings around it.
constexpr float GROUND_Y = -3.0f;

// Reads the bytes as red, green, blue from the top: 0xff8000 gives 1, about 0.5 and 0.
Color Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

Fill Solid(Color c) {
    Fill f;
    f.color = c;
    return f;
}

// The colour is a at from and b at to, both in the shape's own coordinates, so a gradient has to
// be moved along with its shape.
Fill Linear(Color a, Color b, Vec2 from, Vec2 to) {
    Fill f;
    f.kind = FillKind::Linear;
    f.color = a;
    f.color2 = b;
    f.from = from;
    f.to = to;
    return f;
}

// The radius has no field of its own: it is stored as the distance between from and to.
Fill Radial(Color a, Color b, Vec2 center, float radius) {
    Fill f;
    f.kind = FillKind::Radial;
    f.color = a;
    f.color2 = b;
    f.from = center;
    f.to = center + Vec2{radius, 0.0f};
    return f;
}

Shape Polygon(std::vector<Vec2> points, Fill fill) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(points);
    s.fill = fill;
    return s;
}

Shape Circle(Vec2 c, float r, Fill fill) {
    Shape s;
    s.kind = ShapeKind::Circle;
    s.center = c;
    s.radius = r;
    s.fill = fill;
    return s;
}

// Takes the centre and the full size, not half extents: centre 330 with width 580 spans 40 to 620.
Shape Box(Vec2 c, Vec2 size, float corner, Fill fill) {
    Shape s;
    s.kind = ShapeKind::RoundedRect;
    s.center = c;
    s.size = size;
    s.cornerRadius = corner;
    s.fill = fill;
    return s;
}

// A line has no fill; its width and colour travel in the outline fields.
Shape Line(std::vector<Vec2> points, float width, Color color) {
    Shape s;
    s.kind = ShapeKind::Line;
    s.points = std::move(points);
    s.outlineWidth = width;
    s.outlineColor = color;
    return s;
}

// Works on a copy and returns it, so the calls wrap around each other, as in
// Shadowed(Outlined(Polygon(...))).
Shape Outlined(Shape s, Color color, float width) {
    s.outlineColor = color;
    s.outlineWidth = width;
    return s;
}

// Sets only the colour; the shadow's offset and softness keep the defaults of Shape.
Shape Shadowed(Shape s, float alpha = 0.28f) {
    s.shadowColor = Hex(0x1b2a1a, alpha);
    return s;
}

// The component type must have drawingLayer and orderInLayer. Every call makes a new object, so a
// second component on the same object has to be added by hand, as the rider is.
template <class R>
R* Add(Scene& scene, const std::string& name, Vec2 at, const std::string& layer, int order = 0) {
    Object* o = scene.CreateObject(name);
    o->SetLocalPosition({at.x, at.y, 0.0f});
    R* r = o->AddComponent<R>();
    r->drawingLayer = layer;
    r->orderInLayer = order;
    return r;
}

const Color INK = Hex(0x2a2320);

// Both sprites share one coordinate system with the ground at y = 0, which is what makes the rider
// fit the bike when they sit on the same object.
void AddBikeSprites() {
    Sprite bike;
    bike.name = "gallery_bike";
    // Stacks three discs from the largest to the smallest. The centres are at y = 0.36, the outer
    // radius, so the wheels just touch y = 0.
    auto wheel = [&](Vec2 c) {
        bike.shapes.push_back(Circle(c, 0.36f, Solid(Hex(0x24272c))));
        bike.shapes.push_back(
            Outlined(Circle(c, 0.25f, Radial(Hex(0xdfe6ec), Hex(0x8d99a4), c, 0.25f)), Hex(0x3a4048), 0.03f));
        bike.shapes.push_back(Circle(c, 0.07f, Solid(Hex(0x3a4048))));
    };
    wheel({-0.78f, 0.36f});
    wheel({0.82f, 0.36f});
    bike.shapes.push_back(Line({{-0.78f, 0.36f}, {-0.1f, 0.62f}}, 0.1f, Hex(0x3a4048)));
    bike.shapes.push_back(Line({{0.82f, 0.36f}, {0.5f, 1.0f}}, 0.09f, Hex(0x9aa6b0)));
    // Pushed after the wheels and the two struts, so the body hides the strut ends that reach into
    // it.
    bike.shapes.push_back(Outlined(
        Polygon(
            {{-0.55f, 0.6f}, {-0.05f, 0.98f}, {0.55f, 1.0f}, {0.72f, 0.78f}, {0.25f, 0.5f}, {-0.1f, 0.45f}},
            Linear(Hex(0xff9a4a), Hex(0xd9481f), {0, 1.0f}, {0, 0.45f})),
        INK, 0.04f));
    bike.shapes.push_back(Box({-0.32f, 1.0f}, {0.62f, 0.13f}, 0.06f, Solid(Hex(0x2b2f36))));
    // The gradient runs from 0.57 to 0.47, exactly the box's top and bottom edges.
    bike.shapes.push_back(Box({-0.62f, 0.52f}, {0.42f, 0.1f}, 0.05f,
                              Linear(Hex(0xd8dee4), Hex(0x7c8792), {0, 0.57f}, {0, 0.47f})));
    bike.shapes.push_back(Line({{0.48f, 1.02f}, {0.58f, 1.16f}, {0.44f, 1.2f}}, 0.05f, Hex(0x2b2f36)));
    SpriteLibrary::Global().Add(bike);

    // The torso starts at y = 1.05, level with the top of the seat, and the arm ends at (0.48,
    // 1.18), on the handlebar.
    Sprite rider;
    rider.name = "gallery_rider";
    const Color suit = Hex(0x2f6fd6), suitDark = Hex(0x1f4c99);
    // The leg goes in before the torso and the arm after it, so the torso overlaps the hip while
    // the arm stays in front.
    rider.shapes.push_back(Line({{-0.2f, 1.05f}, {0.1f, 0.85f}, {0.12f, 0.55f}}, 0.13f, suitDark));
    rider.shapes.push_back(
        Outlined(Polygon({{-0.35f, 1.05f}, {-0.05f, 1.05f}, {0.18f, 1.62f}, {-0.12f, 1.7f}},
                         Linear(suit, suitDark, {-0.3f, 1.6f}, {0.1f, 1.05f})),
                 INK, 0.035f));
    rider.shapes.push_back(Line({{0.02f, 1.58f}, {0.3f, 1.36f}, {0.48f, 1.18f}}, 0.1f, suit));
    rider.shapes.push_back(
        Outlined(Circle({0.08f, 1.9f}, 0.21f, Radial(Hex(0xff6a55), Hex(0xc8281c), {0.02f, 1.97f}, 0.24f)),
                 INK, 0.035f));
    rider.shapes.push_back(Polygon({{0.12f, 1.86f}, {0.3f, 1.86f}, {0.27f, 1.99f}, {0.12f, 1.98f}},
                                   Linear(Hex(0x9fe3ff), Hex(0x3a6f99), {0.2f, 1.99f}, {0.2f, 1.86f})));
    SpriteLibrary::Global().Add(rider);
}

// The interface panel: a title card and a coin counter, drawn with the same canvas the world uses.
class GalleryOverlay : public EngineSystem, public ScreenOverlay {
  public:
    // Lower orders are drawn first, so this lies over any overlay with an order below 100.
    int overlayOrder() const override { return 100; }
    void DrawOverlay(Painter& painter) override {
        // Scales by height alone: on a screen 720 pixels high k is 2/3, and a 150 unit panel
        // becomes 100 pixels high.
        const float k = painter.height() / 1080.0f;  // the interface's 1920×1080 reference
        VectorCanvas canvas(painter);
        canvas.SetTransform(Affine2::Scale({k, k}));
        // Here y grows downwards, unlike in the scene, so the gradient's start at y = 35 is the
        // panel's top edge.
        Shape panel = Box({330, 110}, {580, 150}, 28,
                          Linear(Hex(0xffffff, 0.94f), Hex(0xeef3f7, 0.94f), {0, 35}, {0, 185}));
        panel.shadowColor = Hex(0x0b1f33, 0.3f);
        panel.shadowOffset = {0, 10};
        panel.shadowSoftness = 26;
        canvas.DrawShape(panel);
        // The corner of 42 is half the height of 84, which makes the ends full half circles.
        Shape pill = Box({1920 - 210, 80}, {300, 84}, 42, Solid(Hex(0x17324d, 0.85f)));
        pill.shadowColor = Hex(0x0b1f33, 0.25f);
        pill.shadowOffset = {0, 6};
        pill.shadowSoftness = 16;
        canvas.DrawShape(pill);
        canvas.DrawShape(
            Outlined(Circle({1920 - 318, 80}, 28, Radial(Hex(0xffe27a), Hex(0xf0a020), {1920 - 326, 72}, 32)),
                     Hex(0xb8740f), 3));
        // The text below goes straight to the painter, past the canvas. Shapes still waiting in
        // the canvas would otherwise be painted over it.
        canvas.Flush();

        TextStyle title;
        title.size = 54 * k;
        title.bold = true;
        title.color = Hex(0x17324d);
        // The canvas transform does not reach the painter, so text sizes and positions are
        // multiplied by k by hand.
        painter.DrawText("Render gallery", {80 * k, 48 * k}, 0, title);
        TextStyle caption;
        caption.size = 30 * k;
        caption.color = Hex(0x4d6275);
        painter.DrawText("shapes, strips, sprites and particles", {80 * k, 118 * k}, 0, caption);
        TextStyle coins;
        coins.size = 46 * k;
        coins.bold = true;
        coins.color = Color::White();
        coins.align = TextAlign::Right;
        coins.shadowOffset = {0, 3 * k};
        coins.shadowColor = Hex(0x000000, 0.35f);
        painter.DrawText("12 500", {(1920 - 280) * k, 52 * k}, 200 * k, coins);
    }
};

}  // namespace

void BuildRenderGallery(Engine& engine, Scene& scene) {
    Object* camObject = scene.CreateObject("Main Camera");
    camObject->SetLocalPosition({0.0f, 0.0f, -10.0f});
    Camera* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    // The sky blends from this colour at the top of the screen to backgroundColor2 at the bottom.
    camera->backgroundColor = Hex(0x4fa3e0);
    camera->backgroundGradient = true;
    camera->backgroundColor2 = Hex(0xd9f2ff);

    // Sky and sun, far hills: the background layers.
    auto* sky = Add<ShapeRenderer>(scene, "Sky", {0, 0}, "Background");
    // The glow reaches zero alpha at 1.6, the circle's own radius, so no edge shows.
    sky->shapes.push_back(
        Circle({-2.6f, 3.3f}, 1.6f, Radial(Hex(0xfff6c8, 0.55f), Hex(0xfff6c8, 0.0f), {-2.6f, 3.3f}, 1.6f)));
    sky->shapes.push_back(
        Circle({-2.6f, 3.3f}, 0.62f, Radial(Hex(0xfffbe6), Hex(0xffe48a), {-2.7f, 3.4f}, 0.62f)));
    auto* clouds = Add<ShapeRenderer>(scene, "Clouds", {0, 0}, "Background", 1);
    for (Vec2 c : {Vec2{1.2f, 3.0f}, Vec2{5.6f, 3.4f}}) {
        // Each Vec3 holds a puff's offset in x and y and its radius in z.
        for (Vec3 puff : {Vec3{-0.7f, 0, 0.5f}, Vec3{0, 0.25f, 0.7f}, Vec3{0.75f, 0.05f, 0.55f}})
            clouds->shapes.push_back(Circle(c + Vec2{puff.x, puff.y}, puff.z, Solid(Hex(0xffffff, 0.92f))));
        // Spans y from -0.5 to 0 around the cloud's centre, which levels the lower edge: the puffs
        // reach down to -0.45 and -0.5.
        clouds->shapes.push_back(Box(c + Vec2{0, -0.25f}, {2.4f, 0.5f}, 0.25f, Solid(Hex(0xffffff, 0.92f))));
    }
    auto* far = Add<ShapeRenderer>(scene, "Far hills", {0, 0}, "Far");
    far->shapes.push_back(Polygon({{-12, -1.0f},
                                   {-9, 0.2f},
                                   {-6.5f, -0.8f},
                                   {-3, 1.0f},
                                   {0.5f, -0.6f},
                                   {4, 0.6f},
                                   {7.5f, -0.9f},
                                   {12, 0.4f},
                                   {12, -4.5f},
                                   {-12, -4.5f}},
                                  Linear(Hex(0xa8d8cf), Hex(0x8cc4b6), {0, 1}, {0, -3})));
    // The nearer ridge, pushed second so that it covers the foot of the first one.
    far->shapes.push_back(Polygon({{-12, -1.4f},
                                   {-8, -0.9f},
                                   {-4.5f, -1.6f},
                                   {-1, -0.5f},
                                   {3, -1.7f},
                                   {6.5f, -0.7f},
                                   {12, -1.5f},
                                   {12, -4.5f},
                                   {-12, -4.5f}},
                                  Linear(Hex(0x7dbd8f), Hex(0x5e9f6f), {0, -0.5f}, {0, -3})));

    // The ground: a grass strip over earth.
    auto* ground = Add<StripRenderer>(scene, "Ground", {0, 0}, "Ground");
    // The <= gives 49 points for 48 steps, so the strip runs from -12 to 12 inclusive.
    for (int i = 0; i <= 48; ++i) {
        float x = -12.0f + i * 0.5f;
        // Two sines of unrelated frequency keep the hills uneven. Their amplitudes add up to 0.28,
        // the furthest the ground can stray from GROUND_Y.
        ground->points.push_back(
            {x, GROUND_Y + 0.18f * std::sin(x * 0.9f) + 0.1f * std::sin(x * 2.3f + 1.0f)});
    }
    ground->thickness = 0.7f;
    ground->tileLength = 2.0f;
    ground->fillDepth = 4.0f;

    // A wooden ramp with a plank deck.
    auto* ramp = Add<ShapeRenderer>(scene, "Ramp", {-5.2f, GROUND_Y - 0.05f}, "Objects");
    ramp->shapes.push_back(Shadowed(Outlined(Polygon({{-1.4f, 0}, {1.2f, 1.5f}, {1.2f, 0}},
                                                     Linear(Hex(0xb97a43), Hex(0x7d4b26), {0, 1.5f}, {0, 0})),
                                             INK, 0.04f)));
    // At x = 0.2 the slope is about 0.92 high, so the post ends just beneath it.
    ramp->shapes.push_back(Line({{0.2f, 0.05f}, {0.2f, 0.88f}}, 0.08f, Hex(0x6a3f20)));
    // Stands at the ramp's own position so both use the same coordinates, with order 1 to lie on
    // top. Its ends run 0.05 past the slope on either side at the same steepness; changing one of
    // the two means changing the other.
    auto* deck = Add<StripRenderer>(scene, "Ramp deck", {-5.2f, GROUND_Y - 0.05f}, "Objects", 1);
    deck->points = {{-1.45f, 0.06f}, {1.25f, 1.62f}};
    deck->thickness = 0.16f;
    deck->tileLength = 0.9f;
    deck->pattern.kind = StripPatternKind::Planks;
    deck->pattern.top = Hex(0xe0a668);
    deck->pattern.base = Hex(0xc0834a);
    deck->pattern.accent = Hex(0x6a3f20);

    // Crates with soft shadows.
    auto crate = [&](const std::string& name, Vec2 at, float angle) {
        auto* r = Add<ShapeRenderer>(scene, name, at, "Objects");
        r->object().SetLocalRotation({0, 0, angle});
        r->shapes.push_back(Shadowed(
            Outlined(Box({0, 0}, {1, 1}, 0.12f, Linear(Hex(0xd9a15f), Hex(0xa8692f), {0, 0.5f}, {0, -0.5f})),
                     INK, 0.045f)));
        r->shapes.push_back(
            Outlined(Box({0, 0}, {0.7f, 0.7f}, 0.06f, Solid(Hex(0xc58a4c))), Hex(0x7a4a22), 0.035f));
        r->shapes.push_back(Line({{-0.33f, -0.33f}, {0.33f, 0.33f}}, 0.09f, Hex(0x8a5630)));
    };
    crate("Crate A", {-8.0f, GROUND_Y + 0.46f}, 0.0f);
    crate("Crate B", {-7.95f, GROUND_Y + 1.45f}, 8.0f);

    // The bike and rider, from sprites.
    AddBikeSprites();
    auto* bike = Add<SpriteRenderer>(scene, "Bike", {-1.4f, GROUND_Y + 0.05f}, "Player");
    bike->sprite = "gallery_bike";
    bike->object().SetLocalRotation({0, 0, 4});
    // A second renderer on the bike's object shares its position and tilt. Order 1 puts the rider
    // in front of the bike.
    auto* rider = bike->object().AddComponent<SpriteRenderer>();
    rider->sprite = "gallery_rider";
    rider->drawingLayer = "Player";
    rider->orderInLayer = 1;

    // A star, a ball, a sign with an outline only.
    auto* props = Add<ShapeRenderer>(scene, "Props", {2.3f, GROUND_Y + 0.2f}, "Objects");
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the tip radius 0.75 and the notch radius
        // 0.32. Starting at 90 degrees points the first tip straight up, to y = 3.05.
        float a = kPi * 0.5f + i * kPi / 5.0f, r = i % 2 ? 0.32f : 0.75f;
        star.push_back({std::cos(a) * r, 2.3f + std::sin(a) * r});
    }
    props->shapes.push_back(
        Shadowed(Outlined(Polygon(star, Linear(Hex(0xffe066), Hex(0xf29d12), {0, 3.0f}, {0, 1.6f})),
                          Hex(0xa8600c), 0.05f),
                 0.2f));
    props->shapes.push_back(Shadowed(
        Outlined(Circle({0.2f, 0.35f}, 0.45f, Radial(Hex(0xff8b7a), Hex(0xb3261e), {0.05f, 0.5f}, 0.55f)),
                 INK, 0.04f)));
    props->shapes.push_back(Line({{1.3f, 0}, {1.3f, 1.3f}}, 0.09f, Hex(0x5a4636)));
    Shape sign = Box({1.3f, 1.45f}, {1.0f, 0.55f}, 0.14f, Solid(Hex(0xffffff, 0.0f)));
    // Box requires a fill, so the sign gets a clear one and then has its kind switched off,
    // leaving the outline alone.
    sign.fill.kind = FillKind::None;
    props->shapes.push_back(Outlined(sign, Hex(0xfdfdfd), 0.07f));
    // One stroke draws the arrow: the shaft to the right, then back up for a single barb.
    props->shapes.push_back(Line({{0.95f, 1.45f}, {1.55f, 1.45f}, {1.42f, 1.58f}}, 0.06f, Hex(0xfdfdfd)));

    // Coins turned about the vertical axis: narrower as they turn.
    for (int i = 0; i < 4; ++i) {
        // Spaced 0.8 apart with a radius of 0.3, so the coins stay clear of each other even when
        // seen face on.
        auto* coin =
            Add<ShapeRenderer>(scene, "Coin " + std::to_string(i), {4.0f + i * 0.8f, 0.2f}, "Objects");
        coin->object().SetLocalRotation({0, i * 25.0f, 0});
        coin->shapes.push_back(
            Outlined(Circle({0, 0}, 0.3f, Radial(Hex(0xfff1a6), Hex(0xf0a81e), {-0.08f, 0.08f}, 0.34f)),
                     Hex(0xb8740f), 0.04f));
        coin->shapes.push_back(Circle({0, 0}, 0.17f, Solid(Hex(0xf7c542))));
    }

    // A fountain of particles.
    auto* fountain = Add<ParticleSystem>(scene, "Fountain", {6.9f, GROUND_Y + 0.35f}, "Effects");
    fountain->emissionRate = 70.0f;
    fountain->startSpeed = {5.0f, 6.5f};
    // Without drag, a drop thrown straight up at 5.0 is back at its start after 2 * 5 / 9 = 1.11
    // seconds, and one at 6.5 after 1.44, so the drops die about where they fall back.
    fountain->startLifetime = {1.1f, 1.5f};
    fountain->startSize = {0.14f, 0.24f};
    // Spread counts to either side, so the cone is 24 degrees wide.
    fountain->spread = 12.0f;
    fountain->gravity = {0.0f, -9.0f};
    fountain->sizeOverLife = {1.0f, 0.45f};
    // The last stop has zero alpha, so drops fade away instead of vanishing when Simulate removes
    // them.
    fountain->colorOverLife.stops = {
        {0.0f, Hex(0xe9fbff)}, {0.4f, Hex(0x7fd6ff)}, {1.0f, Hex(0x2f86d6, 0.0f)}};
    fountain->maxParticles = 200;
    auto* basin = Add<ShapeRenderer>(scene, "Basin", {6.9f, GROUND_Y + 0.1f}, "Objects");
    basin->shapes.push_back(Shadowed(Outlined(
        Box({0, 0}, {1.6f, 0.45f}, 0.2f, Linear(Hex(0xc9d3db), Hex(0x8997a3), {0, 0.22f}, {0, -0.22f})),
        Hex(0x4c5964), 0.04f)));

    // The engine takes ownership. RenderSystem finds the overlay among the engine's systems by its
    // ScreenOverlay base, so it needs no other registration.
    engine.AddSystem(std::make_unique<GalleryOverlay>());
}

}  // namespace qv
