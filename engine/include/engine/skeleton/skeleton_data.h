// A skeleton document: bones, slots holding vector attachments in draw order, optional skins, and named
// animations. Loaded once by path (see SkeletonLibrary) and shared, read-only, by every skeleton that shows
// it. The file format is described in docs/skeleton.md:
//
//   {"version": 1, "name": "bike_00",
//    "bones": [{"name": "root"}, {"name": "torso", "parent": "root", "position": [0, 1.1], "rotation": 80}],
//    "slots": [{"name": "torso", "bone": "torso", "attachment": "torso"}],
//    "attachments": [{"slot": "torso", "name": "torso", "shapes": [ {"kind": "roundedRect", ...} ]}],
//    "animations": [{"name": "base", "bones": [{"bone": "torso", "rotate": [{"time": 0, "value": 4}]}]}]}
//
// Units: metres, degrees counter-clockwise, y up, seconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/render/geometry.h"
#include "engine/render/shape.h"
#include "engine/skeleton/skeleton_clip.h"

namespace qv {

struct BoneData {
    std::string name;
    std::string parent;  // "" for a root bone; a parent is listed before its children
    Vec2 position;       // in the parent bone's space
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    float length = 0.0f;  // along the bone's x axis; for tools and debug drawing

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &BoneData::name);
        f.Field("parent", &BoneData::parent);
        f.Field("position", &BoneData::position, "m");
        f.Field("rotation", &BoneData::rotation, "deg");
        f.Field("scale", &BoneData::scale);
        f.Field("length", &BoneData::length, "m");
    }
};

// A place in the draw order, following a bone, that shows one attachment at a time (or none).
struct SlotData {
    std::string name;
    std::string bone;
    std::string attachment;  // shown in the setup pose; "" for none
    Color color = Color::White();

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &SlotData::name);
        f.Field("bone", &SlotData::bone);
        f.Field("attachment", &SlotData::attachment);
        f.Field("color", &SlotData::color);
    }
};

// Vector art a slot can show: shapes in the bone's space.
struct AttachmentData {
    std::string slot;
    std::string name;
    std::vector<Shape> shapes;

    template <class F>
    static void Reflect(F& f) {
        f.Field("slot", &AttachmentData::slot);
        f.Field("name", &AttachmentData::name);
        f.Field("shapes", &AttachmentData::shapes);
    }
};

// A named set of attachments that replace the default ones of the same slot and name.
struct SkeletonSkin {
    std::string name;
    std::vector<AttachmentData> attachments;

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &SkeletonSkin::name);
        f.Field("attachments", &SkeletonSkin::attachments);
    }
};

// The document as written. SkeletonData checks it and indexes it.
struct SkeletonDocument {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;              // draw order, back to front
    std::vector<AttachmentData> attachments;  // the default skin
    std::vector<SkeletonSkin> skins;
    std::vector<SkeletonClip> animations;
    float defaultMix = 0.2f;  // crossfade between any two animations on a track, seconds
    std::vector<MixData> mixes;

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &SkeletonDocument::name);
        f.Field("bones", &SkeletonDocument::bones);
        f.Field("slots", &SkeletonDocument::slots);
        f.Field("attachments", &SkeletonDocument::attachments);
        f.Field("skins", &SkeletonDocument::skins);
        f.Field("animations", &SkeletonDocument::animations);
        f.Field("defaultMix", &SkeletonDocument::defaultMix, "s");
        f.Field("mixes", &SkeletonDocument::mixes);
    }
};

// What an animation keys, resolved to indices once at load.
struct ClipIndex {
    enum : uint8_t { ROTATE = 1, TRANSLATE = 2, SCALE = 4, COLOR = 1, ATTACHMENT = 2 };
    std::vector<int> timelineBones;  // bone of each bone timeline
    std::vector<int> timelineSlots;  // slot of each slot timeline
    std::vector<uint8_t> boneKeys;   // per bone: ROTATE | TRANSLATE | SCALE
    std::vector<uint8_t> slotKeys;   // per slot: COLOR | ATTACHMENT
};

class SkeletonData {
  public:
    static constexpr int VERSION = 1;

    // Parses and checks a document. On bad data: nullptr and the error (file, place, problem) in `error`.
    static std::shared_ptr<const SkeletonData> FromText(const std::string& text, const std::string& file,
                                                        DataError& error);
    static std::shared_ptr<const SkeletonData> FromJson(const Json& json, const std::string& file,
                                                        DataError& error);

    const std::string& name() const { return doc_.name; }
    const std::string& file() const { return file_; }
    const std::vector<BoneData>& bones() const { return doc_.bones; }
    const std::vector<SlotData>& slots() const { return doc_.slots; }
    const std::vector<SkeletonClip>& animations() const { return doc_.animations; }
    const std::vector<SkeletonSkin>& skins() const { return doc_.skins; }

    // Index of the bone, slot or animation, or -1.
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    int FindAnimation(const std::string& name) const;
    const SkeletonClip* Animation(const std::string& name) const;
    const ClipIndex& IndexOf(int animation) const { return clipIndex_[static_cast<size_t>(animation)]; }
    // Index of a parent bone (-1 for a root), by bone index; parents come before children.
    int ParentOf(int bone) const { return parents_[static_cast<size_t>(bone)]; }
    // Bone of a slot.
    int BoneOf(int slot) const { return slotBones_[static_cast<size_t>(slot)]; }

    // The attachment a slot shows under a skin ("" for the default skin): the skin's own, else the
    // default one; nullptr when neither has it.
    const AttachmentData* FindAttachment(int slot, const std::string& name,
                                         const std::string& skin = {}) const;
    bool HasSkin(const std::string& skin) const;

    // Crossfade time from one animation to another: a listed mix, else defaultMix.
    float MixDuration(const std::string& from, const std::string& to) const;

  private:
    SkeletonData() = default;
    bool Index(ReadContext& ctx);

    std::string file_;
    SkeletonDocument doc_;
    std::vector<int> parents_;
    std::vector<int> slotBones_;
    std::vector<ClipIndex> clipIndex_;
    std::map<std::string, int> boneIndex_, slotIndex_, animationIndex_, skinIndex_;
    // (slot, attachment name) → attachment, per skin; index 0 is the default skin.
    std::vector<std::map<std::pair<int, std::string>, const AttachmentData*>> attachments_;
};

}  // namespace qv
