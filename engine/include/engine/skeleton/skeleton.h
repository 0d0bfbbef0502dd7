// One posed copy of a skeleton document: each bone's local pose and world transform, each slot's colour and
// shown attachment, and the skin. An AnimationState poses it; the SkeletonAnimation renderer and the
// SkeletonGraphic widget draw it. Cheap to make: a few numbers per bone and slot, the art stays shared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/geometry.h"
#include "engine/render/kept_shapes.h"
#include "engine/skeleton/skeleton_data.h"

namespace qv {

class VectorCanvas;

struct BonePose {
    Vec2 position;
    float rotation = 0.0f;  // degrees
    Vec2 scale{1.0f, 1.0f};
};

struct SlotPose {
    Color color = Color::White();
    std::string attachment;  // "" for none
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    std::vector<BonePose>& bones() { return bones_; }
    const std::vector<BonePose>& bones() const { return bones_; }
    std::vector<SlotPose>& slots() { return slots_; }
    const std::vector<SlotPose>& slots() const { return slots_; }

    // Bones and slots back to the document's setup pose.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Attachments of a named skin replace the default ones; "" or "default" is the default skin. An
    // unknown skin is logged and ignored.
    bool SetSkin(const std::string& skin);
    const std::string& skin() const { return skin_; }

    // Composes every bone's local pose with its parent's: call after posing, before reading world
    // transforms or drawing. Cost: one affine product per bone.
    void UpdateWorldTransforms();
    // Skeleton space (y up, metres) of a bone, as of the last UpdateWorldTransforms.
    const Affine2& WorldTransform(int bone) const { return world_[static_cast<size_t>(bone)]; }
    Vec2 WorldPosition(int bone) const;
    float WorldRotation(int bone) const;  // degrees

    // The attachment a slot shows now, or nullptr.
    const AttachmentData* AttachmentOf(int slot) const;

    // Draws every slot in draw order through `skeletonToPixels`, tinted (alpha fades the whole figure). A
    // slot whose bone, colour and attachment stayed as they were hands over the triangles of its last draw.
    void Draw(VectorCanvas& canvas, const Affine2& skeletonToPixels, Color tint) const;
    // The rectangle the current pose paints, in skeleton space; false when nothing shows.
    bool Bounds(Rect2& out) const;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
    std::vector<Affine2> world_;
    std::string skin_;
    mutable std::vector<KeptShapes> kept_;  // per slot, its last draw
};

}  // namespace qv
