/*
 * Turns a list of drawn objects into copies of their look and poses them from samples. Build's
 * order is the link between the two: parts_[i] takes sample.parts[i], so the list must come in the
 * order the recording was made with.
 */
#include "game/replay/ghost_rider.h"

#include "engine/object.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene.h"
#include "game/replay/ride_poses.h"

namespace qv {

void GhostRider::Build(const std::vector<Object*>& parts, Color tint, int behind) {
    for (auto& p : parts_)
        if (Object* o = p.Get()) o->scene().DestroyImmediate(*o);
    parts_.clear();
    for (Object* source : parts) {
        const ShapeRenderer* look = source ? source->GetComponent<ShapeRenderer>() : nullptr;
        if (!look) continue;
        Object* part = object().scene().CreateObject(source->name(), &object());
        auto* copy = part->AddComponent<ShapeRenderer>();
        copy->shapes = look->shapes;
        copy->drawingLayer = look->drawingLayer;
        // With the default BEHIND, order 3 becomes -37; below, a part of alpha 1 under a tint of
        // alpha 0.4 is drawn at 0.4.
        copy->orderInLayer = look->orderInLayer - behind;
        copy->color = {look->color.r * tint.r, look->color.g * tint.g, look->color.b * tint.b,
                       look->color.a * tint.a};
        copy->flipX = look->flipX;
        copy->flipY = look->flipY;
        // The copies lie flat under one object, so the source's world scale has to become the
        // local one; the sizes match while this object itself is unscaled.
        part->SetLocalScale(source->lossyScale());
        ride_poses::SetPose(*part, ride_poses::PoseOf(*source));
        parts_.push_back(part->ref());
    }
}

void GhostRider::Show(const RideSample& sample) {
    for (size_t i = 0; i < parts_.size(); ++i) {
        Object* part = parts_[i].Get();
        if (!part) continue;
        const bool has = i < sample.parts.size();
        if (part->activeSelf() != has) part->SetActive(has);
        if (has) ride_poses::SetPose(*part, sample.parts[i]);
    }
}

void GhostRider::SetVisible(bool visible) {
    if (object().activeSelf() != visible) object().SetActive(visible);
}

}  // namespace qv
