/*
 * Computes a renderer's flat 2D transform from its object's 3D pose, and its world rectangle by
 * passing the local bounds through that transform.
 */
#include "engine/render/world_renderer.h"

#include <cmath>

#include "engine/object.h"

namespace qv {

Affine2 WorldRenderer::LocalToWorld() const {
    const Object& o = object();
    Vec3 rot = o.rotation();
    Vec3 scale = o.lossyScale();
    // Seen flat, a turn about y narrows x by its cosine: 60 degrees halves the width, 180 mirrors
    // it.
    float sx = scale.x * std::cos(rot.y * kDegToRad) * (flipX ? -1.0f : 1.0f);
    float sy = scale.y * std::cos(rot.x * kDegToRad) * (flipY ? -1.0f : 1.0f);
    return Affine2::Translate(o.position().xy()) * Affine2::Rotate(rot.z) * Affine2::Scale({sx, sy});
}

bool WorldRenderer::WorldBounds(Rect2& out) const {
    Rect2 local;
    if (!LocalBounds(local)) return false;
    out = local.Transformed(LocalToWorld());
    return true;
}

}  // namespace qv
