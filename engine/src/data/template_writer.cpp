/*
 * Turns a live object tree or a whole scene back into template JSON. A reference needs its
 * target's id, and the target may already have been written when the reference turns up, so the
 * tree is written twice with one shared IdWriter. The first run hands out ids as references are
 * met and its JSON is thrown away; the second finds those ids in place and gives the result.
 * Values equal to their defaults are left out, which keeps the files short.
 */
#include "engine/data/template_writer.h"

#include <map>
#include <set>

#include "engine/component_registry.h"
#include "engine/data/template.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace qv {
namespace {

// Gives ids to the objects and components that are referenced, named after them ("Frame",
// "Frame.BoxCollider", "Frame#2"...). The first pass finds them, the second writes them.
class IdWriter : public WriteContext {
  public:
    // Marks what may be referenced. A destroyed object ends the walk, so its children are not
    // marked either.
    void AddTree(const Object& object) {
        if (object.isDestroyed()) return;
        objects_.insert(&object);
        for (auto& c : object.components()) components_.insert(c.get());
        for (auto& child : object.children()) AddTree(*child);
    }

    std::string IdOf(const Object* object) override {
        if (!object) return {};
        if (!objects_.count(object)) {
            // Warns in the first pass alone, or the same stray reference would be logged twice.
            if (recording)
                Log::Warning("Writing a template: a reference to '" + object->name() +
                             "', which is outside the written tree, is left empty");
            return {};
        }
        return Assign(object, object->name());
    }

    std::string IdOf(const Component* component) override {
        if (!component) return {};
        if (!components_.count(component)) {
            if (recording)
                Log::Warning("Writing a template: a reference to a " + component->typeName() + " of '" +
                             component->object().name() +
                             "', which is outside the written tree, is left empty");
            return {};
        }
        return Assign(component, component->object().name() + "." + component->typeName());
    }

    // Looks up without assigning: a target nobody has referenced gets an empty string, and so no
    // "id" key.
    std::string Find(const void* target) const {
        auto it = ids_.find(target);
        return it == ids_.end() ? std::string() : it->second;
    }

    bool recording = true;

  private:
    // A target keeps its first id. Name clashes count up from 2: three referenced objects called
    // "Frame" become "Frame", "Frame#2" and "Frame#3", in the order their references are met.
    std::string Assign(const void* target, const std::string& base) {
        auto it = ids_.find(target);
        if (it != ids_.end()) return it->second;
        std::string id = base.empty() ? "object" : base;
        for (int n = 2; used_.count(id); ++n) id = base + "#" + std::to_string(n);
        used_.insert(id);
        ids_[target] = id;
        return id;
    }

    std::set<const Object*> objects_;
    std::set<const Component*> components_;
    std::map<const void*, std::string> ids_;
    std::set<std::string> used_;
};

// Leaves z out when the caller finds it at its default: position (3, 4, 0) gives [3, 4].
Json Numbers(Vec3 v, bool dropZ) {
    return dropZ ? Json::array({v.x, v.y}) : Json::array({v.x, v.y, v.z});
}

// The type must be registered, since the lookup result is used unchecked; WriteObject skips
// components that are not.
Json WriteComponent(const Component& c, IdWriter& ids) {
    const ComponentType* type = ComponentRegistry::Global().Find(typeid(c));
    Json j = Json::object();
    j["type"] = type->name;
    if (auto id = ids.Find(&c); !id.empty()) j["id"] = id;
    if (!c.enabled()) j["enabled"] = false;
    // Passing ids along lets reference fields ask IdOf, which is how the first pass learns who is
    // referenced.
    Json fields = type->fields->Write(&c, ids);
    for (auto& field : type->fields->fields())
        if (fields[field.key] != field.defaultValue) j[field.key] = fields[field.key];
    return j;
}

Json WriteObject(const Object& o, IdWriter& ids) {
    Json j = Json::object();
    j["name"] = o.name();
    if (auto id = ids.Find(&o); !id.empty()) j["id"] = id;
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (o.layer() != 0) j["layer"] = o.layer();
    if (!o.activeSelf()) j["active"] = false;
    const Transform& t = o.local();
    if (t.position != Vec3{}) j["position"] = Numbers(t.position, t.position.z == 0.0f);
    if (t.rotation != Vec3{}) {
        // A turn about z alone is a single number: (0, 0, 90) gives 90, but (10, 0, 90) gives [10,
        // 0, 90].
        if (t.rotation.x == 0.0f && t.rotation.y == 0.0f)
            j["rotation"] = t.rotation.z;
        else
            j["rotation"] = Numbers(t.rotation, false);
    }
    // The default z is 1 here, not 0: (2, 2, 1) gives [2, 2].
    if (t.scale != Vec3{1, 1, 1}) j["scale"] = Numbers(t.scale, t.scale.z == 1.0f);
    Json components = Json::array();
    for (auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        const Component& component = *c;
        if (!ComponentRegistry::Global().Find(typeid(component))) {
            if (ids.recording)
                Log::Warning("Writing a template: a component of '" + o.name() +
                             "' has no registered type and is left out");
            continue;
        }
        components.push_back(WriteComponent(*c, ids));
    }
    if (!components.empty()) j["components"] = std::move(components);
    Json children = Json::array();
    for (auto& child : o.children())
        if (!child->isDestroyed()) children.push_back(WriteObject(*child, ids));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

Json TemplateWriter::Write(const Object& root) {
    IdWriter ids;
    ids.AddTree(root);
    // Run for the ids it assigns; the returned JSON is dropped.
    WriteObject(root, ids);
    ids.recording = false;
    Json doc = Json::object();
    doc["version"] = Template::VERSION;
    Json object = WriteObject(root, ids);
    // The root's own keys go to the top level, beside "version".
    for (auto& [key, value] : object.items()) doc[key] = std::move(value);
    return doc;
}

Json TemplateWriter::WriteScene(const Scene& scene) {
    IdWriter ids;
    // Roots are marked before anything is written, so a reference from one root into another
    // resolves, and ids stay unique across the scene.
    for (auto& root : scene.roots()) ids.AddTree(*root);
    // The first pass must finish for the whole scene before the second starts: a later root may
    // refer to an earlier one.
    for (auto& root : scene.roots())
        if (!root->isDestroyed()) WriteObject(*root, ids);
    ids.recording = false;
    Json objects = Json::array();
    for (auto& root : scene.roots())
        if (!root->isDestroyed()) objects.push_back(WriteObject(*root, ids));
    Json doc = Json::object();
    doc["version"] = Template::VERSION;
    doc["objects"] = std::move(objects);
    return doc;
}

}  // namespace qv
