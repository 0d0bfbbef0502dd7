/*
 * Loads a skeleton document from text or JSON, checks it, and builds the tables that answer
 * lookups by name and index. FromText parses and hands on to FromJson, which checks the version,
 * reads the fields and then runs Index. Index works in dependency order, from bones and slots
 * through attachments and skins to animations and mixes, so names are resolved against tables
 * already filled. A failure at any stage returns null, so callers get a fully indexed skeleton or
 * none. The attachment tables point into the loaded document, which therefore must stay unchanged
 * afterwards.
 */
#include "engine/skeleton/skeleton_data.h"

#include <set>

#include "engine/data/json_text.h"

namespace qv {

namespace {

// Scoped step into the document for error places.
struct At {
    ReadContext& ctx;
    // Counts the steps pushed, so that the destructor removes exactly as many.
    int depth = 1;
    At(ReadContext& c, const std::string& key, size_t index) : ctx(c), depth(2) {
        ctx.PushKey(key);
        ctx.PushIndex(index);
    }
    At(ReadContext& c, const std::string& key) : ctx(c) { ctx.PushKey(key); }
    ~At() {
        for (int i = 0; i < depth; ++i) ctx.Pop();
    }
    // A copy would pop the same steps a second time.
    At(const At&) = delete;
    At& operator=(const At&) = delete;
};

// Sampling searches keys by halving and takes the last key as the latest, so both depend on this
// order. Equal times are allowed and make a jump: 0, 0.5, 0.5, 1 passes, while 0, 1, 0.5 fails at
// index 2.
template <class K>
bool CheckKeyOrder(const std::vector<K>& keys, const std::string& what, ReadContext& ctx) {
    At at(ctx, what);
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].time < 0.0f) {
            // The index has to be on the path when Fail runs, and comes off again before the early
            // return.
            ctx.PushIndex(k);
            ctx.Fail("key time " + std::to_string(keys[k].time) + " is negative");
            ctx.Pop();
            return false;
        }
        if (k > 0 && keys[k].time < keys[k - 1].time) {
            ctx.PushIndex(k);
            ctx.Fail("key at " + std::to_string(keys[k].time) + " s comes after a key at " +
                     std::to_string(keys[k - 1].time) + " s; keys must be in time order");
            ctx.Pop();
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::FromText(const std::string& text, const std::string& file,
                                                           DataError& error) {
    std::optional<Json> j = ParseJsonText(text, file, error);
    if (!j) return nullptr;
    return FromJson(*j, file, error);
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const Json& j, const std::string& file,
                                                           DataError& error) {
    ReadContext ctx(file);
    // Copies the recorded error out, so ctx.Fail must have run before this is called.
    auto fail = [&]() -> std::shared_ptr<const SkeletonData> {
        error = *ctx.error();
        return nullptr;
    };
    const std::string shape = "{\"version\": " + std::to_string(VERSION) + ", \"bones\": [...], ...}";
    if (!j.is_object()) {
        ctx.Fail("expected a skeleton document " + shape + ", found " + std::string(j.type_name()));
        return fail();
    }
    auto version = j.find("version");
    if (version == j.end()) {
        ctx.Fail("missing \"version\" (this game reads skeleton version " + std::to_string(VERSION) + ")");
        return fail();
    }
    if (!version->is_number_integer()) {
        At at(ctx, "version");
        ctx.Fail("expected an integer version, found " + std::string(version->type_name()));
        return fail();
    }
    long long v = version->get<long long>();
    // Too new and too low are told apart, since only the first can be cured by updating the game.
    if (v > VERSION || v < 1) {
        At at(ctx, "version");
        ctx.Fail(v > VERSION ? "version " + std::to_string(v) + " is newer than this game reads (" +
                                   std::to_string(VERSION) + "); update the game to load it"
                             : "unknown version " + std::to_string(v));
        return fail();
    }
    std::shared_ptr<SkeletonData> data(new SkeletonData());
    data->file_ = file;
    // Set before the read below, so that it applies to the document's fields.
    ctx.strictKeys = true;
    if (!FieldTableOf<SkeletonDocument>().Read(&data->doc_, j, ctx, {"version"})) return fail();
    // Runs on the object in its final place, because the tables keep addresses inside doc_.
    if (!data->Index(ctx)) return fail();
    return data;
}

// Appends to the tables, so it expects a fresh object and runs once. On failure the tables stay
// partly filled and FromJson drops the object.
bool SkeletonData::Index(ReadContext& ctx) {
    if (doc_.bones.empty()) {
        At at(ctx, "bones");
        return ctx.Fail("a skeleton needs at least one bone");
    }
    for (size_t i = 0; i < doc_.bones.size(); ++i) {
        const BoneData& b = doc_.bones[i];
        At at(ctx, "bones", i);
        if (b.name.empty()) return ctx.Fail("a bone needs a \"name\"");
        if (boneIndex_.count(b.name)) return ctx.Fail("a second bone named '" + b.name + "'");
        int parent = -1;
        if (!b.parent.empty()) {
            // The bone itself is not registered yet, so naming itself or a later bone as parent
            // fails here. This rules out cycles and gives each parent a lower index than its
            // children, which the single pass in Skeleton::UpdateWorldTransforms needs.
            auto it = boneIndex_.find(b.parent);
            if (it == boneIndex_.end()) {
                At p(ctx, "parent");
                return ctx.Fail("no bone '" + b.parent + "' listed before '" + b.name +
                                "' (a parent comes before its children)");
            }
            parent = it->second;
        }
        // Stays parallel to doc_.bones: a root "hip" followed by "leg" under it gives -1, 0.
        parents_.push_back(parent);
        boneIndex_[b.name] = static_cast<int>(i);
    }
    for (size_t i = 0; i < doc_.slots.size(); ++i) {
        const SlotData& s = doc_.slots[i];
        At at(ctx, "slots", i);
        if (s.name.empty()) return ctx.Fail("a slot needs a \"name\"");
        if (slotIndex_.count(s.name)) return ctx.Fail("a second slot named '" + s.name + "'");
        // An empty bone name fails too, since no bone can be registered under one.
        int bone = FindBone(s.bone);
        if (bone < 0) {
            At b(ctx, "bone");
            return ctx.Fail("no bone '" + s.bone + "'");
        }
        slotBones_.push_back(bone);
        slotIndex_[s.name] = static_cast<int>(i);
    }

    // The key is slot and name together, so two slots may each have an attachment of the same
    // name, but one list may not hold the same pair twice.
    auto indexAttachments = [&](const std::vector<AttachmentData>& list, const std::string& key,
                                std::map<std::pair<int, std::string>, const AttachmentData*>& into) {
        for (size_t i = 0; i < list.size(); ++i) {
            const AttachmentData& a = list[i];
            At at(ctx, key, i);
            int slot = FindSlot(a.slot);
            if (slot < 0) {
                At s(ctx, "slot");
                return ctx.Fail("no slot '" + a.slot + "'");
            }
            if (a.name.empty()) return ctx.Fail("an attachment needs a \"name\"");
            // emplace leaves an existing entry alone and reports false, which is how a duplicate
            // shows. The stored address stays good only while the list is not resized.
            if (!into.emplace(std::make_pair(slot, a.name), &a).second)
                return ctx.Fail("a second attachment '" + a.name + "' for slot '" + a.slot + "'");
        }
        return true;
    };
    // Entry 0 holds the top-level attachments, and skins follow from 1.
    attachments_.emplace_back();
    if (!indexAttachments(doc_.attachments, "attachments", attachments_[0])) return false;
    for (size_t k = 0; k < doc_.skins.size(); ++k) {
        At at(ctx, "skins", k);
        const SkeletonSkin& skin = doc_.skins[k];
        // "default" is reserved because HasSkin and Skeleton::SetSkin take it to mean the
        // top-level attachments.
        if (skin.name.empty() || skin.name == "default")
            return ctx.Fail(skin.name.empty()
                                ? "a skin needs a \"name\""
                                : "\"default\" names the top-level attachments; choose another");
        if (skinIndex_.count(skin.name)) return ctx.Fail("a second skin named '" + skin.name + "'");
        // The size before the new map is added is the index it will get, so this line must come
        // before emplace_back. The first skin gets 1.
        skinIndex_[skin.name] = static_cast<int>(attachments_.size());
        attachments_.emplace_back();
        if (!indexAttachments(skin.attachments, "attachments", attachments_.back())) return false;
    }
    // An attachment a slot can show under no skin is a typo; catch it where it is named.
    auto anySkinHas = [&](int slot, const std::string& name) {
        for (auto& m : attachments_)
            if (m.count({slot, name})) return true;
        return false;
    };
    for (size_t i = 0; i < doc_.slots.size(); ++i) {
        const SlotData& s = doc_.slots[i];
        // An empty name is allowed and shows nothing. One skin holding the name is enough; under a
        // skin without it, and with no top-level entry, FindAttachment returns null and the slot
        // is not drawn.
        if (!s.attachment.empty() && !anySkinHas(static_cast<int>(i), s.attachment)) {
            At at(ctx, "slots", i);
            At a(ctx, "attachment");
            return ctx.Fail("slot '" + s.name + "' has no attachment '" + s.attachment + "'");
        }
    }

    for (size_t i = 0; i < doc_.animations.size(); ++i) {
        const SkeletonClip& clip = doc_.animations[i];
        At at(ctx, "animations", i);
        if (clip.name.empty()) return ctx.Fail("an animation needs a \"name\"");
        if (animationIndex_.count(clip.name)) return ctx.Fail("a second animation named '" + clip.name + "'");
        if (clip.duration < 0.0f) {
            At d(ctx, "duration");
            return ctx.Fail("duration is negative");
        }
        for (size_t t = 0; t < clip.bones.size(); ++t) {
            const BoneTimeline& tl = clip.bones[t];
            At b(ctx, "bones", t);
            if (FindBone(tl.bone) < 0) {
                At n(ctx, "bone");
                return ctx.Fail("no bone '" + tl.bone + "'");
            }
            // The track name is passed in because CheckKeyOrder adds it to the error path itself.
            if (!CheckKeyOrder(tl.rotate, "rotate", ctx) || !CheckKeyOrder(tl.translate, "translate", ctx) ||
                !CheckKeyOrder(tl.scale, "scale", ctx))
                return false;
        }
        for (size_t t = 0; t < clip.slots.size(); ++t) {
            const SlotTimeline& tl = clip.slots[t];
            At s(ctx, "slots", t);
            int slot = FindSlot(tl.slot);
            if (slot < 0) {
                At n(ctx, "slot");
                return ctx.Fail("no slot '" + tl.slot + "'");
            }
            if (!CheckKeyOrder(tl.color, "color", ctx) || !CheckKeyOrder(tl.attachment, "attachment", ctx))
                return false;
            // A key with an empty name is valid and clears the slot from that time on.
            for (size_t k = 0; k < tl.attachment.size(); ++k)
                if (!tl.attachment[k].name.empty() && !anySkinHas(slot, tl.attachment[k].name)) {
                    At a(ctx, "attachment", k);
                    return ctx.Fail("slot '" + tl.slot + "' has no attachment '" + tl.attachment[k].name +
                                    "'");
                }
        }
        if (!CheckKeyOrder(clip.events, "events", ctx)) return false;
        animationIndex_[clip.name] = static_cast<int>(i);

        // Resolves the timelines' names to indices once, at load. timelineBones and timelineSlots
        // run parallel to the clip's lists, while boneKeys and slotKeys have one mask per bone or
        // slot of the skeleton, with 0 for those without keys.
        ClipIndex index;
        index.boneKeys.assign(doc_.bones.size(), 0);
        index.slotKeys.assign(doc_.slots.size(), 0);
        for (const BoneTimeline& tl : clip.bones) {
            int bone = FindBone(tl.bone);
            index.timelineBones.push_back(bone);
            auto& keys = index.boneKeys[static_cast<size_t>(bone)];
            // Bits are added, not assigned, because two timelines may name the same bone. One with
            // rotate keys and another with scale keys leave ROTATE and SCALE both set.
            if (!tl.rotate.empty()) keys |= ClipIndex::ROTATE;
            if (!tl.translate.empty()) keys |= ClipIndex::TRANSLATE;
            if (!tl.scale.empty()) keys |= ClipIndex::SCALE;
        }
        for (const SlotTimeline& tl : clip.slots) {
            int slot = FindSlot(tl.slot);
            index.timelineSlots.push_back(slot);
            auto& keys = index.slotKeys[static_cast<size_t>(slot)];
            if (!tl.color.empty()) keys |= ClipIndex::COLOR;
            if (!tl.attachment.empty()) keys |= ClipIndex::ATTACHMENT;
        }
        // Added once per animation in document order, so an index from FindAnimation fits this
        // list as well.
        clipIndex_.push_back(std::move(index));
    }
    for (size_t i = 0; i < doc_.mixes.size(); ++i) {
        const MixData& m = doc_.mixes[i];
        At at(ctx, "mixes", i);
        // Needs animationIndex_ complete, so mixes are checked after the whole animation loop.
        for (const std::string* name : {&m.from, &m.to})
            if (!animationIndex_.count(*name)) return ctx.Fail("no animation '" + *name + "'");
        if (m.duration < 0.0f) return ctx.Fail("duration is negative");
    }
    if (doc_.defaultMix < 0.0f) {
        At at(ctx, "defaultMix");
        return ctx.Fail("defaultMix is negative");
    }
    return true;
}

int SkeletonData::FindBone(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::FindSlot(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

int SkeletonData::FindAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? -1 : it->second;
}

// The pointer leads into this object's document, so the caller must keep the skeleton data alive
// while using it.
const SkeletonClip* SkeletonData::Animation(const std::string& name) const {
    int i = FindAnimation(name);
    return i < 0 ? nullptr : &doc_.animations[static_cast<size_t>(i)];
}

bool SkeletonData::HasSkin(const std::string& skin) const {
    return skin.empty() || skin == "default" || skinIndex_.count(skin) > 0;
}

// The skin's own attachment wins and the top-level one is the fallback. If a skin "red" replaces
// only "body", asking for "hat" under "red" still finds the top-level "hat". An unknown skin also
// ends at the fallback.
const AttachmentData* SkeletonData::FindAttachment(int slot, const std::string& name,
                                                   const std::string& skin) const {
    if (name.empty()) return nullptr;
    auto key = std::make_pair(slot, name);
    if (!skin.empty()) {
        auto s = skinIndex_.find(skin);
        if (s != skinIndex_.end()) {
            auto& map = attachments_[static_cast<size_t>(s->second)];
            if (auto it = map.find(key); it != map.end()) return it->second;
        }
    }
    auto it = attachments_[0].find(key);
    return it == attachments_[0].end() ? nullptr : it->second;
}

// Direction matters: a mix from "walk" to "run" does not cover "run" to "walk", which gets
// defaultMix unless listed. If a pair is listed twice, the first entry counts.
float SkeletonData::MixDuration(const std::string& from, const std::string& to) const {
    for (const MixData& m : doc_.mixes)
        if (m.from == from && m.to == to) return m.duration;
    return doc_.defaultMix;
}

}  // namespace qv
