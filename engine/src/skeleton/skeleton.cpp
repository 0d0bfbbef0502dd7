/*
 * Holds the changing pose of one skeleton over shared, read-only data, and turns it into world
 * matrices, drawing and bounds. Bone edits touch only local values in bones_;
 * UpdateWorldTransforms must run afterwards, because drawing, bounds and world queries read the
 * matrices in world_. Slot colour and attachment are read straight from slots_, so they take
 * effect without that step.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>

#include "engine/log.h"
#include "engine/render/vector_canvas.h"

namespace qv {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones().size());
    slots_.resize(data_->slots().size());
    world_.resize(bones_.size());
    SetToSetupPose();
    UpdateWorldTransforms();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    const auto& setup = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i)
        bones_[i] = {setup[i].position, setup[i].rotation, setup[i].scale};
}

void Skeleton::SetSlotsToSetupPose() {
    const auto& setup = data_->slots();
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = setup[i].color;
        slots_[i].attachment = setup[i].attachment;
    }
}

bool Skeleton::SetSkin(const std::string& skin) {
    if (!data_->HasSkin(skin)) {
        Log::Error("skeleton " + data_->file() + " has no skin '" + skin + "'; keeping '" + skin_ + "'");
        return false;
    }
    // The top-level attachments go by the empty name inside this class, so "default" is stored as
    // an empty string and FindAttachment skips its skin lookup.
    skin_ = skin == "default" ? std::string() : skin;
    return true;
}

void Skeleton::UpdateWorldTransforms() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BonePose& b = bones_[i];
        Affine2 local =
            Affine2::Translate(b.position) * Affine2::Rotate(b.rotation) * Affine2::Scale(b.scale);
        int parent = data_->ParentOf(static_cast<int>(i));
        // One forward pass is enough because the loader rejects a bone listed before its parent,
        // so the parent's matrix is already this pass's value.
        world_[i] = parent < 0 ? local : world_[static_cast<size_t>(parent)] * local;
    }
}

Vec2 Skeleton::WorldPosition(int bone) const {
    const Affine2& m = WorldTransform(bone);
    return {m.tx, m.ty};
}

float Skeleton::WorldRotation(int bone) const {
    const Affine2& m = WorldTransform(bone);
    // The angle of the transformed x axis, in degrees from -180 to 180: a bone turned by 270
    // reports -90.
    return std::atan2(m.b, m.a) * kRadToDeg;
}

const AttachmentData* Skeleton::AttachmentOf(int slot) const {
    return data_->FindAttachment(slot, slots_[static_cast<size_t>(slot)].attachment, skin_);
}

void Skeleton::Draw(VectorCanvas& canvas, const Affine2& skeletonToPixels, Color tint) const {
    // Entries match slots by index, so a skipped slot does not shift the others.
    kept_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotPose& slot = slots_[i];
        if (slot.color.a <= 0.0f || tint.a <= 0.0f) continue;
        const AttachmentData* art = AttachmentOf(static_cast<int>(i));
        if (!art) continue;
        canvas.SetTransform(skeletonToPixels *
                            world_[static_cast<size_t>(data_->BoneOf(static_cast<int>(i)))]);
        canvas.SetTint(
            {tint.r * slot.color.r, tint.g * slot.color.g, tint.b * slot.color.b, tint.a * slot.color.a});
        kept_[i].Draw(canvas, art->shapes, KeptShapes::Source::Fixed);
    }
    // The tint stays set on the canvas, so it is put back to white for whatever draws next.
    canvas.SetTint(Color::White());
}

// When no visible shape is found, out is left untouched and the result is false.
bool Skeleton::Bounds(Rect2& out) const {
    bool any = false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const AttachmentData* art = AttachmentOf(static_cast<int>(i));
        if (!art || slots_[i].color.a <= 0.0f) continue;
        const Affine2& m = world_[static_cast<size_t>(data_->BoneOf(static_cast<int>(i)))];
        for (const Shape& shape : art->shapes) {
            if (!shape.visible) continue;
            Rect2 r = shape.LocalBounds().Transformed(m);
            if (!any) {
                out = r;
                any = true;
            } else {
                out.Include(r.min);
                out.Include(r.max);
            }
        }
    }
    return any;
}

}  // namespace qv
