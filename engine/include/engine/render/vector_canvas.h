// Tessellates vector art into anti-aliased triangles for a Painter. Every edge gets a one-pixel feathered
// rim that fades to transparent, so polygons and circles come out smooth on any backend. Untextured
// triangles are batched and handed to the painter in one call per run (Flush, or a textured draw, ends a
// run).
//
//   VectorCanvas canvas(painter);
//   canvas.SetTransform(worldToScreen * objectToWorld);
//   canvas.DrawShape(shape);
//   canvas.Flush();
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/geometry.h"
#include "engine/render/painter.h"
#include "engine/render/shape.h"

namespace qv {

class VectorCanvas {
  public:
    explicit VectorCanvas(Painter& painter);
    ~VectorCanvas();

    Painter& painter() const { return painter_; }

    // Local units to pixels, for every following draw.
    void SetTransform(const Affine2& toPixels) { transform_ = toPixels; }
    const Affine2& transform() const { return transform_; }
    // With snapping (the default, right for interface panels) upright solid rounded rectangles may go to the
    // painter's fast path, which puts their edges on whole pixels. Moving world art turns it off, so fills
    // glide with their outlines.
    void SetPixelSnapping(bool snap) { pixelSnapping_ = snap; }
    // Multiplied into every colour (a renderer's sprite colour and opacity).
    void SetTint(Color tint) { tint_ = tint; }

    void DrawShape(const Shape& shape);

    // Paths in local units. Polygons may be concave (simple, either winding).
    void FillPolygon(const Vec2* points, int count, const Fill& fill);
    void FillCircle(Vec2 center, float radius, const Fill& fill);
    void FillRoundedRect(Vec2 center, Vec2 size, float cornerRadius, float rotationDegrees, const Fill& fill);
    // A line of `width` local units with mitred joins; thinner than a pixel it fades instead of vanishing.
    void StrokePolyline(const Vec2* points, int count, bool closed, float width, Color color);
    // The path's silhouette, moved by `offset` and blurred over `softness` local units.
    void FillSoftShadow(const Vec2* points, int count, Vec2 offset, float softness, Color color);

    // Everything besides a shape that the triangles it is cut into depend on.
    struct Settings {
        Affine2 transform;
        Color tint;
        bool pixelSnapping = true;
    };
    Settings settings() const { return {transform_, tint_, pixelSnapping_}; }

    // What a run of draws handed on, kept so that the same draws with the same settings can hand it on
    // again (KeptShapes): the triangles they added to the batch, in parts split where an upright rounded
    // rectangle sent the batch to the painter and asked the painter to draw it (which it declined, so the
    // next part begins with the rectangle's own triangles).
    struct Kept {
        struct Part {
            size_t vertexEnd = 0, indexEnd = 0;  // in the vectors below
            bool asked = false;                  // ends in the painter being asked for this rectangle
            float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f, radius = 0.0f;
            Color color;
            size_t ownVertices = 0, ownIndices = 0;  // the rectangle's triangles, first in the next part
        };
        std::vector<PaintVertex> vertices;
        std::vector<int> indices;  // each from the first vertex of its part
        std::vector<Part> parts;
    };
    // What the draws from here hand on is kept into `into`...
    void BeginKeeping(Kept& into);
    // ...until here. False when it cannot be handed on again: the batch went to the painter for being full,
    // or the painter drew something itself.
    bool EndKeeping();
    // Kept draws handed on as the draws that made them would hand them on now. False, with nothing done,
    // when those draws would have found the batch full on the way.
    bool AddKept(const Kept& kept);

    // Triangles already in pixels (particles, strips); batched with the rest.
    void AddTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount);
    void DrawTexturedTriangles(const PaintVertex* vertices, int vertexCount, const int* indices,
                               int indexCount, TextureId texture);
    void Flush();

    // The outline of a circle or rounded rectangle as a path in local units, dense enough for
    // `pixelsPerUnit`.
    static void CirclePath(Vec2 center, float radius, float pixelsPerUnit, std::vector<Vec2>& out);
    static void RoundedRectPath(Vec2 center, Vec2 size, float cornerRadius, float rotationDegrees,
                                float pixelsPerUnit, std::vector<Vec2>& out);

    // The feather of every edge, in pixels.
    static constexpr float FEATHER_PIXELS = 1.0f;

  private:
    // Fills a closed pixel-space path; `local` carries the matching local points for gradients.
    void FillPixelPath(const std::vector<Vec2>& pixels, const std::vector<Vec2>& local, const Fill& fill,
                       float feather, Color colorScale);
    Color Tinted(Color c) const;
    // The common interface panel, solid and upright: corner fans and three rectangles. False otherwise.
    bool FillUprightRoundedRect(Vec2 center, Vec2 size, float cornerRadius, float rotationDegrees,
                                const Fill& fill);

    Painter& painter_;
    Affine2 transform_;
    Color tint_ = Color::White();
    bool pixelSnapping_ = true;
    std::vector<PaintVertex> vertices_;
    std::vector<int> indices_;
    // Scratch buffers reused by every call, so drawing a frame allocates nothing once warm.
    std::vector<Vec2> path_, pixels_, normals_, shapePath_, strokePixels_;
    std::vector<int> triangles_, work_;
    // Counts the times the batch went to the painter: a kept run must see none it did not note itself.
    uint64_t handovers_ = 0;
    // While keeping: where the part under way began in the batch, and the hand-overs it has seen.
    Kept* keeping_ = nullptr;
    bool keptWhole_ = true;
    size_t partVertices_ = 0, partIndices_ = 0;
    uint64_t keptHandovers_ = 0;
    void EndKeptPart();
};

}  // namespace qv
