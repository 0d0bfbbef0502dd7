/*
 * Turns fills, soft shadows and strokes into coloured triangles with feathered edges and gathers
 * them in one batch, so many shapes share a painter call. Points go through transform_ into
 * pixels, colours through tint_, and the triangles into vertices_ and indices_. Flush sends the
 * batch when it has grown too large, when the canvas ends, and before the painter is called
 * directly, since drawing order depends on it. BeginKeeping and EndKeeping record the triangles of
 * a run of draws, which AddKept can replay without building them again.
 */
#include "engine/render/vector_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/color_gradient.h"

namespace qv {
namespace {

constexpr float MAX_MITER = 3.0f;  // longer mitres (very sharp corners) are clipped to this many half-widths
constexpr int RADIAL_RINGS = 2;    // rings a radial gradient is sampled on between its centre and the rim
constexpr size_t FLUSH_VERTICES = 60000;

// The sign tells the direction: (0,0), (1,0), (1,1), (0,1) gives +1 and the reverse order -1.
// FillPixelPath makes the winding factor of the other helpers from it.
float SignedArea(const std::vector<Vec2>& p) {
    double a = 0.0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return static_cast<float>(a * 0.5);
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    // Only mixed signs mean outside, so either winding works and a point on an edge counts as
    // inside, which keeps ear clipping from cutting across it.
    bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

bool IsConvex(const std::vector<Vec2>& p, float winding) {
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        // Times winding, a left or right turn reads as positive when it is convex. The small
        // tolerance lets straight runs through despite rounding.
        if (Cross(b - a, c - b) * winding < -1e-4f) return false;
    }
    return true;
}

// A convex polygon cut into triangles between its left and right chains, top to bottom: each triangle spans
// one horizontal band, so its bounding box is close to its area (what a software rasteriser pays for).
void TriangulateConvexBands(const std::vector<Vec2>& p, std::vector<int>& out) {
    const int n = static_cast<int>(p.size());
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].y < p[top].y) top = i;
        if (p[i].y > p[bottom].y) bottom = i;
    }
    int a = top, b = top;  // a walks forward, b backward, both towards the bottom
    while (a != bottom || b != bottom) {
        int na = (a + 1) % n, nb = (b + n - 1) % n;
        // Steps the chain whose next point is higher, which keeps the bands thin. The square
        // (0,0), (1,0), (1,1), (0,1) gives 0-1-0, 1-2-0, 2-3-0 and 2-2-3: the first and last
        // triangles repeat a corner and cover nothing.
        bool stepA = b == bottom || (a != bottom && p[na].y <= p[nb].y);
        if (stepA) {
            out.insert(out.end(), {a, na, b});
            a = na;
        } else {
            out.insert(out.end(), {a, nb, b});
            b = nb;
        }
        if (a == b) break;
    }
}

// Ear clipping, O(n²): fine for the few dozen points of a piece of art. Falls back to a fan when the
// polygon is not simple, so bad art draws wrong but never hangs.
void Triangulate(const std::vector<Vec2>& p, float winding, std::vector<int>& work, std::vector<int>& out) {
    out.clear();
    const int n = static_cast<int>(p.size());
    if (IsConvex(p, winding)) {
        TriangulateConvexBands(p, out);
        return;
    }
    work.resize(n);
    for (int i = 0; i < n; ++i) work[i] = i;
    int guard = 0;
    while (work.size() > 3 && guard < n * n) {
        bool clipped = false;
        const int m = static_cast<int>(work.size());
        for (int i = 0; i < m; ++i) {
            int ia = work[(i + m - 1) % m], ib = work[i], ic = work[(i + 1) % m];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            // Skips corners that turn inwards or run straight, since neither can be an ear.
            if (Cross(b - a, c - b) * winding <= 1e-6f) continue;
            bool empty = true;
            for (int k : work)
                if (k != ia && k != ib && k != ic && PointInTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Each ear removes one point, so a simple five-point outline loses two and leaves the
            // last three for the line after the loop.
            work.erase(work.begin() + i);
            clipped = true;
            break;
        }
        ++guard;
        if (!clipped) break;
    }
    // Three points left make the final triangle; more are left only when no ear was found, and
    // this is then the fallback fan.
    for (size_t i = 1; i + 1 < work.size(); ++i) out.insert(out.end(), {work[0], work[i], work[i + 1]});
}

// The (cos, sin) of the fixed angles the paths are cut at, worked out once for each number of steps: the
// same values as working them out every time, without the trigonometry each frame.
constexpr int MIN_CIRCLE_POINTS = 10, MAX_CIRCLE_POINTS = 96, MAX_CORNER_STEPS = 24;

// The (cos, sin) of `count` angles, worked out the first time table `n` is asked for.
template <size_t N, class Angle>
const std::vector<Vec2>& TurnsOf(std::vector<Vec2> (&tables)[N], int n, int count, Angle angle) {
    // A table is filled once and then returned as it is, so a given n must always come with the
    // same count and angles.
    std::vector<Vec2>& t = tables[n];
    if (t.empty())
        for (int i = 0; i < count; ++i) {
            const float a = angle(i);
            t.push_back({std::cos(a), std::sin(a)});
        }
    return t;
}

const std::vector<Vec2>& CircleTurns(int n) {
    // One set of tables per thread, so filling them needs no lock. n is used as the index and must
    // not pass MAX_CIRCLE_POINTS, which the clamp in CirclePath ensures.
    static thread_local std::vector<Vec2> tables[MAX_CIRCLE_POINTS + 1];
    return TurnsOf(tables, n, n,
                   [n](int i) { return 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n); });
}

// The four quarter-turns of a rounded rectangle path, `seg` steps each, corner by corner from -90°.
const std::vector<Vec2>& PathCornerTurns(int seg) {
    static thread_local std::vector<Vec2> tables[MAX_CORNER_STEPS + 1];
    // Each corner holds both of its ends, so seg = 2 makes 12 entries; k = 4 is corner 1, step 1,
    // at 0° + 45°.
    return TurnsOf(tables, seg, 4 * (seg + 1), [seg](int k) {
        const int c = k / (seg + 1), i = k % (seg + 1);
        float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(c);
        return start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(seg);
    });
}

// The same for the upright panel's corner fans, corner by corner from 0°.
const std::vector<Vec2>& PanelCornerTurns(int seg) {
    static thread_local std::vector<Vec2> tables[MAX_CORNER_STEPS + 1];
    // The order must match the centers array of FillUprightRoundedRect: corner 0 spans 0° to 90°
    // and belongs to the centre at {x1 - r, y1 - r}.
    return TurnsOf(tables, seg, 4 * (seg + 1), [seg](int k) {
        const int c = k / (seg + 1), i = k % (seg + 1);
        return 0.5f * kPi * (c + static_cast<float>(i) / seg);
    });
}

// Unit normal pointing out of the path at each vertex, scaled so that offsetting the two edges meeting
// there by one unit moves the corner by the returned vector.
void MiterNormals(const std::vector<Vec2>& p, float winding, bool closed, std::vector<Vec2>& out) {
    const size_t n = p.size();
    out.resize(n);
    auto edgeNormal = [&](size_t i) {
        Vec2 e = (p[(i + 1) % n] - p[i]).Normalized();
        // For a positive winding this points outwards: the edge (1,0) of the square traced at
        // SignedArea has the normal (0,-1). A negative winding flips it.
        return Vec2{e.y, -e.x} * winding;
    };
    for (size_t i = 0; i < n; ++i) {
        // The end points of an open path have a single edge and take its normal unmitred. That
        // needs at least two points, which StrokePolyline checks beforehand.
        bool first = !closed && i == 0, last = !closed && i + 1 == n;
        Vec2 n0 = first ? edgeNormal(0) : edgeNormal((i + n - 1) % n);
        Vec2 n1 = last ? edgeNormal(n - 2) : edgeNormal(i);
        Vec2 m = (n0 + n1).Normalized();
        // A path that turns straight back has normals that cancel, so the outgoing edge decides.
        if (m.LengthSquared() < 1e-12f) m = n1;
        float cosHalf = Dot(m, n1);
        // A right angle has a cosine of 0.707 and a length of 1.41. Below a cosine of one third
        // the length stays at MAX_MITER, or a thin spike would shoot far out of the shape.
        float len = cosHalf > 1.0f / MAX_MITER ? 1.0f / cosHalf : MAX_MITER;
        out[i] = m * len;
    }
}

}  // namespace

Color Fill::At(Vec2 local) const {
    switch (kind) {
        case FillKind::None:
            return Color::Clear();
        case FillKind::Solid:
            return color;
        case FillKind::Linear: {
            Vec2 d = to - from;
            float len2 = d.LengthSquared();
            // Projects the point onto the line between the stops: from (0,0) to (10,0), the point
            // (4,7) gives 40 / 100 = 0.4. Stops that coincide give the first colour everywhere.
            float t = len2 > 1e-12f ? Dot(local - from, d) / len2 : 0.0f;
            return Lerp(color, color2, Clamp01(t));
        }
        case FillKind::Radial: {
            // The distance between the two points is the radius at which color2 is reached; beyond
            // it the colour stays the same.
            float r = Distance(to, from);
            float t = r > 1e-6f ? Distance(local, from) / r : 0.0f;
            return Lerp(color, color2, Clamp01(t));
        }
    }
    return color;
}

Rect2 Shape::LocalBounds() const {
    Rect2 r;
    switch (kind) {
        case ShapeKind::Polygon:
        case ShapeKind::Line:
            // Without points there is no extent, so the bounds shrink to the centre and the
            // outline and shadow add nothing.
            if (points.empty()) return {center, center};
            r = {points[0], points[0]};
            for (const Vec2& p : points) r.Include(p);
            break;
        case ShapeKind::Circle:
            r = {center - Vec2{radius, radius}, center + Vec2{radius, radius}};
            break;
        case ShapeKind::RoundedRect: {
            // Half the diagonal holds at any angle, at the price of a looser box: a 6 by 8
            // rectangle gets 5 each way instead of 3 and 4.
            float half = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
            float hx = rotation == 0.0f ? size.x * 0.5f : half, hy = rotation == 0.0f ? size.y * 0.5f : half;
            r = {center - Vec2{hx, hy}, center + Vec2{hx, hy}};
            break;
        }
    }
    // The stroke is centred on the path, so half its width lies outside.
    r = r.Expanded(outlineWidth * 0.5f);
    if (shadowColor.a > 0.0f) {
        Rect2 s{r.min + shadowOffset, r.max + shadowOffset};
        s = s.Expanded(shadowSoftness);
        // Both corners are included because the offset can push the shadow out on any side.
        r.Include(s.min);
        r.Include(s.max);
    }
    return r;
}

VectorCanvas::VectorCanvas(Painter& painter) : painter_(painter) {}

VectorCanvas::~VectorCanvas() {
    // Sends what is still queued, so the painter has to outlive the canvas.
    Flush();
}

Color VectorCanvas::Tinted(Color c) const {
    return Multiply(c, tint_);
}

void VectorCanvas::CirclePath(Vec2 center, float radius, float pixelsPerUnit, std::vector<Vec2>& out) {
    out.clear();
    float rPx = std::fabs(radius) * pixelsPerUnit;
    // The count grows with the square root of the radius in pixels: 25 pixels give 20 points, and
    // the upper limit of 96 is reached at 576.
    int n =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(rPx) * 4.0f)), MIN_CIRCLE_POINTS, MAX_CIRCLE_POINTS);
    for (const Vec2& turn : CircleTurns(n)) out.push_back(center + turn * radius);
}

void VectorCanvas::RoundedRectPath(Vec2 center, Vec2 size, float cornerRadius, float rotationDegrees,
                                   float pixelsPerUnit, std::vector<Vec2>& out) {
    out.clear();
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // Limiting the radius to the shorter half side keeps opposite arcs from crossing.
    float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.y));
    Affine2 place = Affine2::Translate(center) * Affine2::Rotate(rotationDegrees);
    // A corner under a quarter of a pixel would not show, so four plain points do.
    if (r * pixelsPerUnit < 0.25f) {
        for (Vec2 p : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            out.push_back(place.Apply(p));
        return;
    }
    int seg =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(r * pixelsPerUnit) * 1.5f)), 2, MAX_CORNER_STEPS);
    // Listed in the order of PathCornerTurns: its first quarter runs from -90° to 0°, which is the
    // corner towards +x and -y.
    const Vec2 corners[4] = {
        {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
    const Vec2* turn = PathCornerTurns(seg).data();
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= seg; ++i) {
            // turn moves on before the duplicate test, so a skipped point still uses up its table
            // entry and the later corners stay in step.
            Vec2 p = place.Apply(corners[c] + *turn++ * r);
            // Corners meet where a side is all arc (a pill); the shared point is kept once.
            if (!out.empty() && (p - out.back()).LengthSquared() < 1e-10f) continue;
            out.push_back(p);
        }
    }
}

void VectorCanvas::FillPixelPath(const std::vector<Vec2>& pixels, const std::vector<Vec2>& local,
                                 const Fill& fill, float feather, Color colorScale) {
    const int n = static_cast<int>(pixels.size());
    // pixels and local run in parallel: entry i of both is the same point, once on the screen and
    // once in the space where the gradient is defined.
    if (n < 3) return;
    float area = SignedArea(pixels);
    // An outline without area has no usable winding, and so no outward side to feather.
    if (std::fabs(area) < 1e-4f) return;
    float winding = area > 0 ? 1.0f : -1.0f;
    MiterNormals(pixels, winding, true, normals_);

    // The layout the indices rely on: base + i is point i on the inner ring, base + n + i the same
    // point on the outer ring.
    const int base = static_cast<int>(vertices_.size());
    auto colorAt = [&](Vec2 l) { return Tinted(Multiply(fill.At(l), colorScale)); };
    const float half = feather * 0.5f;
    // Inner ring half a feather inside the edge, outer ring half a feather outside and transparent: the
    // geometric edge lands at half coverage, as a rasteriser with coverage would put it.
    for (int i = 0; i < n; ++i) {
        Color c = colorAt(local[i]);
        vertices_.push_back({pixels[i] - normals_[i] * half, c, {}});
    }
    for (int i = 0; i < n; ++i) {
        Color c = colorAt(local[i]);
        vertices_.push_back({pixels[i] + normals_[i] * half, c.WithAlpha(0.0f), {}});
    }
    // Only convex outlines take this way, because rings drawn towards one inner point could cross
    // the edge of a hollow shape.
    bool radialRings = fill.kind == FillKind::Radial && IsConvex(pixels, winding);
    if (radialRings) {
        // Sample the gradient on rings towards its centre (or the centroid when the centre lies outside).
        Vec2 centerLocal = fill.from;
        Vec2 centerPx = transform_.Apply(centerLocal);
        bool inside = true;
        // The centre is inside when it lies on the inner side of every edge.
        for (int i = 0; i < n && inside; ++i)
            inside = Cross(pixels[(i + 1) % n] - pixels[i], centerPx - pixels[i]) * winding >= 0.0f;
        if (!inside) {
            centerPx = {};
            centerLocal = {};
            for (int i = 0; i < n; ++i) {
                centerPx += pixels[i] / static_cast<float>(n);
                centerLocal += local[i] / static_cast<float>(n);
            }
        }
        int ringBase = static_cast<int>(vertices_.size());
        // With two rings this runs once, for k = 1 and s = 0.5: one ring halfway between the
        // centre and the edge.
        for (int k = RADIAL_RINGS - 1; k >= 1; --k) {
            float s = static_cast<float>(k) / RADIAL_RINGS;
            for (int i = 0; i < n; ++i) {
                Vec2 inner = pixels[i] - normals_[i] * half;
                vertices_.push_back({Lerp(centerPx, inner, s), colorAt(Lerp(centerLocal, local[i], s)), {}});
            }
        }
        int centerIndex = static_cast<int>(vertices_.size());
        vertices_.push_back({centerPx, colorAt(centerLocal), {}});
        // Ring r (0 = the inner edge ring) to ring r + 1 towards the centre.
        auto ring = [&](int r) { return r == 0 ? base : ringBase + (r - 1) * n; };
        for (int r = 0; r + 1 < RADIAL_RINGS; ++r)
            for (int i = 0; i < n; ++i) {
                int j = (i + 1) % n, a = ring(r), b = ring(r + 1);
                indices_.insert(indices_.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
            }
        int last = ring(RADIAL_RINGS - 1);
        // The innermost ring closes as a fan around the centre vertex.
        for (int i = 0; i < n; ++i)
            indices_.insert(indices_.end(), {last + i, last + (i + 1) % n, centerIndex});
    } else {
        Triangulate(pixels, winding, work_, triangles_);
        // Triangulate counts from the first pixel point, and the inner ring was added in that same
        // order, so adding base is enough.
        for (int idx : triangles_) indices_.push_back(base + idx);
    }
    // Joins the two rings into the rim, where the colour fades to nothing over one feather.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        indices_.insert(indices_.end(),
                        {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
    }
    // Tested after the whole shape is in, so a shape is not split between batches and the batch
    // can pass the limit by one shape.
    if (vertices_.size() > FLUSH_VERTICES) Flush();
}

// points may lie in shapePath_, as it does for circles and rounded rectangles, but not in path_,
// which is cleared before points is read.
void VectorCanvas::FillPolygon(const Vec2* points, int count, const Fill& fill) {
    if (count < 3 || fill.kind == FillKind::None) return;
    // Drop repeated points: they would give the rim a zero-length edge with no direction.
    path_.clear();
    pixels_.clear();
    for (int i = 0; i < count; ++i) {
        Vec2 px = transform_.Apply(points[i]);
        // Points closer than a thousandth of a pixel count as one. They are dropped from both
        // lists, which must stay paired.
        if (!pixels_.empty() && (px - pixels_.back()).LengthSquared() < 1e-6f) continue;
        pixels_.push_back(px);
        path_.push_back(points[i]);
    }
    // The outline closes by itself, so a last point that repeats the first is dropped too.
    while (pixels_.size() > 1 && (pixels_.front() - pixels_.back()).LengthSquared() < 1e-6f) {
        pixels_.pop_back();
        path_.pop_back();
    }
    FillPixelPath(pixels_, path_, fill, FEATHER_PIXELS, Color::White());
}

void VectorCanvas::FillCircle(Vec2 center, float radius, const Fill& fill) {
    CirclePath(center, radius, transform_.MeanScale(), shapePath_);
    FillPolygon(shapePath_.data(), static_cast<int>(shapePath_.size()), fill);
}

// Draws a solid, unrotated rounded rectangle the quick way. A false return means nothing was drawn
// and the caller must build the path: for a gradient, a rotation or skew, or a side under two
// pixels.
bool VectorCanvas::FillUprightRoundedRect(Vec2 center, Vec2 size, float cornerRadius, float rotationDegrees,
                                          const Fill& fill) {
    const Affine2& m = transform_;
    if (fill.kind != FillKind::Solid || rotationDegrees != 0.0f || std::fabs(m.b) > 1e-6f ||
        std::fabs(m.c) > 1e-6f)
        return false;
    Vec2 p0 = m.Apply(center - size * 0.5f), p1 = m.Apply(center + size * 0.5f);
    // A mirrored transform swaps the corners, hence the ordering.
    float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y),
          y1 = std::max(p0.y, p1.y);
    if (x1 - x0 < 2.0f || y1 - y0 < 2.0f) return false;
    const float half = FEATHER_PIXELS * 0.5f;
    // Never less than half a feather, so the inner ring's radius r - half cannot go negative.
    float r = std::clamp(cornerRadius * std::min(std::fabs(m.a), std::fabs(m.d)), half,
                         std::min(x1 - x0, y1 - y0) * 0.5f);
    const Color c = Tinted(fill.color), clear = c.WithAlpha(0.0f);
    Kept::Part* asked = nullptr;
    if (pixelSnapping_) {
        if (keeping_) {
            // Must come before Flush, which clears the triangles this part copies. The part it
            // adds is then marked with the question put to the painter; the rectangle's own
            // triangles open the next part.
            EndKeptPart();
            asked = &keeping_->parts.back();
            *asked = {asked->vertexEnd, asked->indexEnd, true, x0, y0, x1 - x0, y1 - y0, r, c, 0, 0};
        }
        Flush();  // the painter's own way comes next in drawing order
        if (keeping_) {
            // The batch is empty now, so the next part starts at zero. Taking the new handover
            // count keeps this expected Flush from being read as a full batch.
            partVertices_ = partIndices_ = 0;
            keptHandovers_ = handovers_;
        }
        if (painter_.FillRoundedRect(x0, y0, x1 - x0, y1 - y0, r, c)) {
            // The painter drew it, so no triangles exist to replay if it should decline another
            // time; the run cannot be kept.
            keptWhole_ = false;
            return true;
        }
    }
    // Inner ring (half a feather inside the edge) and outer ring (half outside, transparent), corner by
    // corner; between the corner fans the inside is three upright rectangles, which SDL fills directly.
    int seg = std::clamp(static_cast<int>(std::ceil(std::sqrt(r) * 1.5f)), 2, MAX_CORNER_STEPS);
    const std::vector<Vec2>& turns = PanelCornerTurns(seg);
    const Vec2 centers[4] = {{x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
    const int base = static_cast<int>(vertices_.size());
    // Points in one ring. The outer ring follows the inner one, so base + ring + i is the outer
    // partner of base + i.
    const int ring = 4 * (seg + 1);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= seg; ++i) {
                const Vec2 d = turns[static_cast<size_t>(k * (seg + 1) + i)];
                float rr = pass == 0 ? r - half : r + half;
                vertices_.push_back({centers[k] + d * rr, pass == 0 ? c : clear, {}});
            }
    // Fills each corner with a fan around its own centre.
    for (int k = 0; k < 4; ++k) {
        int hub = static_cast<int>(vertices_.size());
        vertices_.push_back({centers[k], c, {}});
        for (int i = 0; i < seg; ++i) {
            int v = base + k * (seg + 1) + i;
            indices_.insert(indices_.end(), {hub, v, v + 1});
        }
    }
    auto rect = [&](float ax, float ay, float bx, float by) {
        // In a pill the straight part between two corners has no length, and its rectangle is left
        // out.
        if (bx - ax <= 0.0f || by - ay <= 0.0f) return;
        int q = static_cast<int>(vertices_.size());
        vertices_.push_back({{ax, ay}, c, {}});
        vertices_.push_back({{bx, ay}, c, {}});
        vertices_.push_back({{bx, by}, c, {}});
        vertices_.push_back({{ax, by}, c, {}});
        indices_.insert(indices_.end(), {q, q + 1, q + 3, q + 1, q + 2, q + 3});
    };
    // For a panel of 100 by 40 at the origin with r = 10 and half = 0.5, this is x 0.5 to 99.5 and
    // y 10 to 30; the next two fill x 10 to 90 above and below it.
    rect(x0 + half, y0 + r, x1 - half, y1 - r);
    rect(x0 + r, y0 + half, x1 - r, y0 + r);
    rect(x0 + r, y1 - r, x1 - r, y1 - half);
    // Going round the whole ring also feathers the straight sides, where the last point of one
    // corner joins the first of the next.
    for (int i = 0; i < ring; ++i) {
        int j = (i + 1) % ring;
        indices_.insert(indices_.end(),
                        {base + i, base + j, base + ring + j, base + i, base + ring + j, base + ring + i});
    }
    // The batch was emptied before the painter was asked, so its sizes now are exactly this
    // rectangle's share. They have to be read before the Flush below.
    if (asked) asked->ownVertices = vertices_.size(), asked->ownIndices = indices_.size();
    if (vertices_.size() > FLUSH_VERTICES) Flush();
    return true;
}

void VectorCanvas::FillRoundedRect(Vec2 center, Vec2 size, float cornerRadius, float rotationDegrees,
                                   const Fill& fill) {
    if (FillUprightRoundedRect(center, size, cornerRadius, rotationDegrees, fill)) return;
    RoundedRectPath(center, size, cornerRadius, rotationDegrees, transform_.MeanScale(), shapePath_);
    FillPolygon(shapePath_.data(), static_cast<int>(shapePath_.size()), fill);
}

void VectorCanvas::FillSoftShadow(const Vec2* points, int count, Vec2 offset, float softness, Color color) {
    if (count < 3 || color.a <= 0.0f) return;
    path_.clear();
    pixels_.clear();
    for (int i = 0; i < count; ++i) {
        Vec2 px = transform_.Apply(points[i] + offset);
        // The same removal of repeated points as in FillPolygon, done on the shifted outline.
        if (!pixels_.empty() && (px - pixels_.back()).LengthSquared() < 1e-6f) continue;
        pixels_.push_back(px);
        path_.push_back(points[i] + offset);
    }
    while (pixels_.size() > 1 && (pixels_.front() - pixels_.back()).LengthSquared() < 1e-6f) {
        pixels_.pop_back();
        path_.pop_back();
    }
    Fill solid;
    solid.color = color;
    // softness is in local units and becomes pixels here. FillPixelPath spreads the feather half
    // inside and half outside the edge; a shadow with no softness keeps the normal edge.
    float feather = std::max(FEATHER_PIXELS, softness * transform_.MeanScale());
    FillPixelPath(pixels_, path_, solid, feather, Color::White());
}

void VectorCanvas::StrokePolyline(const Vec2* points, int count, bool closed, float width, Color color) {
    if (count < 2 || width <= 0.0f || color.a <= 0.0f) return;
    std::vector<Vec2>& pixels = strokePixels_;
    pixels.clear();
    for (int i = 0; i < count; ++i) {
        Vec2 px = transform_.Apply(points[i]);
        if (!pixels.empty() && (px - pixels.back()).LengthSquared() < 1e-6f) continue;
        pixels.push_back(px);
    }
    if (closed && pixels.size() > 2 && (pixels.front() - pixels.back()).LengthSquared() < 1e-6f)
        pixels.pop_back();
    const int n = static_cast<int>(pixels.size());
    if (n < 2) return;
    float w = width * transform_.MeanScale();
    Color c = Tinted(color);
    if (w < 1.0f) {  // a hairline: keep one pixel and fade by coverage
        c.a *= w;
        w = 1.0f;
    }
    // Two points cannot enclose anything, so they are stroked as an open line. The winding is
    // fixed at 1 because both sides are built alike.
    MiterNormals(pixels, 1.0f, closed && n > 2, normals_);
    // Half-widths of the solid core and of the faded rim: with a feather of one pixel, a
    // four-pixel line is solid to 1.5 and gone at 2.5.
    const float solid = std::max(0.0f, w * 0.5f - FEATHER_PIXELS * 0.5f);
    const float outer = w * 0.5f + FEATHER_PIXELS * 0.5f;
    const int base = static_cast<int>(vertices_.size());
    const Color clear = c.WithAlpha(0.0f);
    // Four vertices per point, across the line: clear, solid, solid, clear. The index step of 4
    // below relies on it.
    for (int i = 0; i < n; ++i) {
        Vec2 p = pixels[i], m = normals_[i];
        vertices_.push_back({p + m * outer, clear, {}});
        vertices_.push_back({p + m * solid, c, {}});
        vertices_.push_back({p - m * solid, c, {}});
        vertices_.push_back({p - m * outer, clear, {}});
    }
    int segments = closed && n > 2 ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        // The modulo leads the last segment of a closed line back to the first point.
        int a = base + 4 * s, b = base + 4 * ((s + 1) % n);
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
    if (vertices_.size() > FLUSH_VERTICES) Flush();
}

void VectorCanvas::DrawShape(const Shape& shape) {
    if (!shape.visible || shape.opacity <= 0.0f) return;
    const Color scale = Color::White().WithAlpha(Clamp01(shape.opacity));
    const Color savedTint = tint_;
    // Opacity goes into the tint, so it reaches shadow, fill and outline alike. Each way out from
    // here has to put the old tint back.
    tint_ = Multiply(tint_, scale);
    std::vector<Vec2>& path = shapePath_;
    float ppu = transform_.MeanScale();
    switch (shape.kind) {
        case ShapeKind::Polygon:
            path = shape.points;
            break;
        case ShapeKind::Circle:
            CirclePath(shape.center, shape.radius, ppu, path);
            break;
        case ShapeKind::RoundedRect:
            RoundedRectPath(shape.center, shape.size, shape.cornerRadius, shape.rotation, ppu, path);
            break;
        case ShapeKind::Line:
            StrokePolyline(shape.points.data(), static_cast<int>(shape.points.size()), shape.closed,
                           shape.outlineWidth, shape.outlineColor);
            tint_ = savedTint;
            return;
    }
    const int n = static_cast<int>(path.size());
    if (shape.shadowColor.a > 0.0f)
        FillSoftShadow(path.data(), n, shape.shadowOffset, shape.shadowSoftness, shape.shadowColor);
    // The quick way draws without the path; shadow and outline still use it, which is why it is
    // built in any case.
    if (shape.kind != ShapeKind::RoundedRect ||
        !FillUprightRoundedRect(shape.center, shape.size, shape.cornerRadius, shape.rotation, shape.fill))
        FillPolygon(path.data(), n, shape.fill);
    if (shape.outlineWidth > 0.0f && shape.outlineColor.a > 0.0f)
        StrokePolyline(path.data(), n, true, shape.outlineWidth, shape.outlineColor);
    tint_ = savedTint;
}

void VectorCanvas::AddTriangles(const PaintVertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // The vertices are taken as they come, already in pixels and without the tint; the caller's
    // indices count from 0 and are moved to where its vertices landed.
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    if (vertices_.size() > FLUSH_VERTICES) Flush();
}

void VectorCanvas::DrawTexturedTriangles(const PaintVertex* vertices, int vertexCount, const int* indices,
                                         int indexCount, TextureId texture) {
    // Earlier untextured triangles must reach the painter first, or they would cover what is drawn
    // here.
    Flush();
    painter_.DrawTriangles(vertices, vertexCount, indices, indexCount, texture);
}

void VectorCanvas::BeginKeeping(Kept& into) {
    // Only the address is held, so into must stay alive and in place until EndKeeping.
    keeping_ = &into;
    keptWhole_ = true;
    into.vertices.clear();
    into.indices.clear();
    into.parts.clear();
    // What is already in the batch stays there and is not part of the run; recording starts behind
    // it.
    partVertices_ = vertices_.size();
    partIndices_ = indices_.size();
    keptHandovers_ = handovers_;
}

void VectorCanvas::EndKeptPart() {
    Kept& k = *keeping_;
    // The batch went to the painter for being full since the part began: what it held is gone, and the
    // run cannot be kept.
    if (handovers_ != keptHandovers_) keptWhole_ = false;
    // An empty part is still added, because FillUprightRoundedRect writes into the last part right
    // after this call.
    if (!keptWhole_) {
        k.parts.emplace_back();
        return;
    }
    k.vertices.insert(k.vertices.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(partVertices_),
                      vertices_.end());
    // Indices are stored relative to the part's first vertex: if the part began at vertex 100,
    // index 103 is kept as 3.
    const int base = static_cast<int>(partVertices_);
    const size_t at = k.indices.size();
    k.indices.resize(at + (indices_.size() - partIndices_));
    for (size_t i = partIndices_, j = at; i < indices_.size(); ++i, ++j) k.indices[j] = indices_[i] - base;
    Kept::Part& part = k.parts.emplace_back();
    // Ends are running totals over all parts, so a part begins where the one before it ended.
    part.vertexEnd = k.vertices.size();
    part.indexEnd = k.indices.size();
}

bool VectorCanvas::EndKeeping() {
    if (!keeping_) return false;
    EndKeptPart();
    keeping_ = nullptr;
    // True means the run is complete and may be replayed with AddKept. Recording took nothing out
    // of the batch, so the shapes are drawn this time as usual.
    return keptWhole_;
}

// Replays a run with the pixels and colours it was recorded with; the present transform and tint
// have no effect. A false return means nothing was added and the shapes have to be drawn afresh.
bool VectorCanvas::AddKept(const Kept& kept) {
    // The draws find the batch full only once it has grown past FLUSH_VERTICES. Every part after the first
    // began with an empty batch when it was kept, as it does now; the first must fit with what is in.
    if (kept.parts.empty() || vertices_.size() + kept.parts.front().vertexEnd > FLUSH_VERTICES) return false;
    size_t fromVertex = 0, fromIndex = 0, skipVertices = 0, skipIndices = 0;
    for (const Kept::Part& part : kept.parts) {
        // Indices count from the part's start, including vertices left out. With 40 skipped and an
        // empty batch base is -40, so index 43 becomes 3.
        const int base = static_cast<int>(vertices_.size()) - static_cast<int>(skipVertices);
        vertices_.insert(vertices_.end(),
                         kept.vertices.begin() + static_cast<std::ptrdiff_t>(fromVertex + skipVertices),
                         kept.vertices.begin() + static_cast<std::ptrdiff_t>(part.vertexEnd));
        const size_t at = indices_.size(), first = fromIndex + skipIndices;
        indices_.resize(at + (part.indexEnd - first));
        int* out = indices_.data() + at;
        const int* in = kept.indices.data() + first;
        for (size_t i = 0, n = part.indexEnd - first; i < n; ++i) out[i] = base + in[i];
        // The skip belongs to the part just after the question, which starts with the rectangle's
        // own triangles, and ends with it.
        skipVertices = skipIndices = 0;
        if (part.asked) {
            // What comes before the rectangle must reach the painter before the rectangle does.
            Flush();
            // Asked again, as the draws would ask. Should the painter draw it itself now, the rectangle's
            // own triangles are left out.
            if (painter_.FillRoundedRect(part.x, part.y, part.w, part.h, part.radius, part.color))
                skipVertices = part.ownVertices, skipIndices = part.ownIndices;
        }
        fromVertex = part.vertexEnd;
        fromIndex = part.indexEnd;
    }
    return true;
}

void VectorCanvas::Flush() {
    // Counted even when the batch is empty. EndKeptPart reads a handover it did not expect as lost
    // triangles, so a textured draw in the middle of a run also keeps it from being kept.
    ++handovers_;
    if (!indices_.empty())
        painter_.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

}  // namespace qv
