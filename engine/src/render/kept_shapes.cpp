#include "engine/render/kept_shapes.h"

#include <atomic>
#include <cstring>

namespace qv {
namespace {

// Bit for bit: a value that compares equal but is written otherwise (0 and -0) may not cut the same.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameFill(const Fill& a, const Fill& b) {
    return a.kind == b.kind && SameBits(a.color, b.color) && SameBits(a.color2, b.color2) &&
           SameBits(a.from, b.from) && SameBits(a.to, b.to);
}

// Everything of a shape its triangles come from (not its name).
bool SameDrawing(const Shape& a, const Shape& b) {
    return a.kind == b.kind && a.points.size() == b.points.size() &&
           (a.points.empty() ||
            std::memcmp(a.points.data(), b.points.data(), a.points.size() * sizeof(Vec2)) == 0) &&
           SameBits(a.center, b.center) && SameBits(a.radius, b.radius) && SameBits(a.size, b.size) &&
           SameBits(a.cornerRadius, b.cornerRadius) && SameBits(a.rotation, b.rotation) &&
           SameFill(a.fill, b.fill) && SameBits(a.outlineColor, b.outlineColor) &&
           SameBits(a.outlineWidth, b.outlineWidth) && a.closed == b.closed &&
           SameBits(a.opacity, b.opacity) && SameBits(a.shadowColor, b.shadowColor) &&
           SameBits(a.shadowOffset, b.shadowOffset) && SameBits(a.shadowSoftness, b.shadowSoftness) &&
           a.visible == b.visible;
}

bool SameSettings(const VectorCanvas::Settings& a, const VectorCanvas::Settings& b) {
    return SameBits(a.transform, b.transform) && SameBits(a.tint, b.tint) &&
           a.pixelSnapping == b.pixelSnapping;
}

// Runs that keep changing are kept again only now and then, so that moving art does not pay for copying
// its triangles every frame.
constexpr int KEEP_EVERY_MISS = 16;
constexpr int MISSES_KEPT = 2;

std::atomic<uint64_t> gReusedRuns{0};

}  // namespace

uint64_t KeptShapes::reusedRuns() {
    return gReusedRuns.load(std::memory_order_relaxed);
}

bool KeptShapes::Same(const VectorCanvas::Settings& settings, const std::vector<Shape>& shapes,
                      Source source) const {
    if (!valid_ || !SameSettings(settings, settings_) || from_ != &shapes) return false;
    if (source == Source::Fixed) return true;
    if (copy_.size() != shapes.size()) return false;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (!SameDrawing(copy_[i], shapes[i])) return false;
    return true;
}

void KeptShapes::Draw(VectorCanvas& canvas, const std::vector<Shape>& shapes, Source source) {
    const VectorCanvas::Settings settings = canvas.settings();
    reused_ = Same(settings, shapes, source) && canvas.AddKept(kept_);
    if (reused_) {
        gReusedRuns.fetch_add(1, std::memory_order_relaxed);
        misses_ = 0;
        return;
    }
    const bool keep = misses_ < MISSES_KEPT || misses_ % KEEP_EVERY_MISS == 0;
    ++misses_;
    if (keep) canvas.BeginKeeping(kept_);
    for (const Shape& shape : shapes) canvas.DrawShape(shape);
    valid_ = keep && canvas.EndKeeping();
    if (!valid_) return;
    settings_ = settings;
    from_ = &shapes;
    if (source == Source::Mutable) copy_ = shapes;
}

}  // namespace qv
