// The shapes of the concrete colliders.
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/polygon_collider.h"
#include "shape_builder.h"

namespace qv {
namespace {

// Shoelace sum: positive for counter-clockwise points, negative for clockwise. The unit square
// (0,0), (1,0), (1,1), (0,1) gives 1, and the same points reversed give -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return 0.5f * a;
}

// Checks that no corner turns right, with a small tolerance so that collinear points pass. It
// looks at each corner's turn only, so the points must already form a simple outline.
bool IsConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

// True only for a proper crossing: c and d lie on opposite sides of ab, and a and b on opposite
// sides of cd. A zero product means an endpoint lies on the other line, so segments that merely
// touch or overlap don't count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Expects a counter-clockwise triangle; points on its border count as outside.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) > 0;
}

}  // namespace

void BoxCollider::BuildShapes(ShapeBuilder& b) {
    if (size.x <= 0.0f || size.y <= 0.0f) return b.Error("size must be above 0 on both axes");
    b.AddBox(size * 0.5f, offset, angle);
}

void CircleCollider::BuildShapes(ShapeBuilder& b) {
    b.AddCircle(offset, radius);
}

// Splits an outline into convex counter-clockwise pieces of at most `maxVertices` points: ears are
// clipped into triangles, then neighbouring pieces are joined again. On false, `out` is left
// empty.
bool PolygonCollider::Decompose(const std::vector<Vec2>& input, int maxVertices,
                                std::vector<std::vector<Vec2>>& out) {
    out.clear();
    if (input.size() < 3) return false;
    std::vector<Vec2> poly = input;
    float area = SignedArea(poly);
    if (std::fabs(area) < 1e-8f) return false;
    // The convexity, ear and merge tests below all take a left turn as convex, so clockwise input
    // is turned round first.
    if (area < 0) std::reverse(poly.begin(), poly.end());
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges share poly[0], so they are neighbours just like the pairs
            // that starting j at i + 2 leaves out.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(poly[i], poly[i + 1], poly[j], poly[(j + 1) % n])) return false;
        }
    // A convex outline with too many points still goes through clipping and merging, which divides
    // it.
    if (IsConvexCcw(poly) && static_cast<int>(n) <= maxVertices) {
        out.push_back(poly);
        return true;
    }
    // Ear clipping into triangles.
    std::vector<std::vector<Vec2>> pieces;
    std::vector<Vec2> rest = poly;
    // Each pass removes one corner, so n points end as n - 2 triangles: five points give two ears
    // and the last three points.
    while (rest.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            size_t ip = (i + rest.size() - 1) % rest.size(), in = (i + 1) % rest.size();
            Vec2 a = rest[ip], b = rest[i], c = rest[in];
            if (Cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat
            bool empty = true;
            for (size_t k = 0; k < rest.size() && empty; ++k)
                if (k != ip && k != i && k != in && PointInTriangle(rest[k], a, b, c)) empty = false;
            if (!empty) continue;
            pieces.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    pieces.push_back(rest);
    // Merge neighbours sharing an edge while the union stays convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                auto& p = pieces[i];
                auto& q = pieces[j];
                // The two ends of the shared edge occur in both pieces but once in the union: two
                // triangles make 3 + 3 - 2 = 4 points.
                if (static_cast<int>(p.size() + q.size()) - 2 > maxVertices) continue;
                for (size_t a = 0; a < p.size() && !merged; ++a) {
                    Vec2 p0 = p[a], p1 = p[(a + 1) % p.size()];
                    for (size_t b = 0; b < q.size(); ++b) {
                        // Both pieces run counter-clockwise, so they pass along a shared edge in
                        // opposite directions. Exact comparison works because every piece holds
                        // unchanged copies of the same input points.
                        if (!(q[b] == p1 && q[(b + 1) % q.size()] == p0)) continue;
                        std::vector<Vec2> u;
                        // With p = A B C, q = B A D and shared edge AB, this gives B C A, and the
                        // loop after it adds D.
                        for (size_t k = 0; k < p.size(); ++k) u.push_back(p[(a + 1 + k) % p.size()]);
                        // u starts at p1 and ends at p0; continue with q after p0 up to before p1.
                        for (size_t k = 2; k < q.size(); ++k) u.push_back(q[(b + k) % q.size()]);
                        // j is greater than i, so erasing piece j leaves piece i in place. The
                        // erase ends the use of `q`, and `merged` stops the loops so that the
                        // search restarts on the shortened list.
                        if (IsConvexCcw(u)) {
                            p = u;
                            pieces.erase(pieces.begin() + static_cast<long>(j));
                            merged = true;
                        }
                        break;
                    }
                }
            }
    }
    out = std::move(pieces);
    return true;
}

void PolygonCollider::BuildShapes(ShapeBuilder& b) {
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) pts.push_back(p + offset);
    std::vector<std::vector<Vec2>> pieces;
    if (!Decompose(pts, b2_maxPolygonVertices, pieces))
        return b.Error("the polygon of " + std::to_string(points.size()) +
                       " points is not simple (fewer than 3 points, no area, or crossing edges)");
    for (auto& piece : pieces) b.AddConvex(piece);
}

void EdgeCollider::BuildShapes(ShapeBuilder& b) {
    if (points.size() < 2) return b.Error("an edge needs at least 2 points");
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Skips segments shorter than 1e-5, the square root of the limit.
        if ((points[i + 1] - points[i]).LengthSquared() < 1e-10f) continue;
        b.AddTwoSidedEdge(points[i] + offset, points[i + 1] + offset);
    }
}

void ChainCollider::BuildShapes(ShapeBuilder& b) {
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) {
        // Mapped before the distance test, so the spacing is measured on the points that go to
        // AddChain.
        Vec2 q = b.Map(p + offset);
        // Box2D asserts on vertices that nearly coincide.
        if (!pts.empty() && (q - pts.back()).LengthSquared() < 0.005f * 0.005f) continue;
        pts.push_back(q);
    }
    // A loop may repeat its first point at the end: a square given as five points becomes four.
    if (loop && pts.size() > 1 && (pts.front() - pts.back()).LengthSquared() < 0.005f * 0.005f) pts.pop_back();
    if (pts.size() < (loop ? 3u : 2u))
        return b.Error(std::string(loop ? "a loop needs at least 3" : "a chain needs at least 2") +
                       " distinct points");
    // The area is taken from mapped points, so a loop's winding comes out right even when
    // mirrored. An open chain has no winding to measure; mirroring already swaps its sides, so
    // only the unmirrored one is reversed.
    if (loop) {
        // Box2D collides on the right of each segment: counter-clockwise puts that outside.
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    } else if (!b.mirrored()) {
        // Authored left-hand side solid: Box2D's right-hand side after reversing.
        std::reverse(pts.begin(), pts.end());
    }
    b.AddChain(pts, loop);
}

}  // namespace qv
