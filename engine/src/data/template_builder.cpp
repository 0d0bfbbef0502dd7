#include "template_builder.h"

#include "engine/component_registry.h"

namespace qv {

std::unique_ptr<Object> TemplateBuilder::Build(const TemplateNode& node) {
    std::unique_ptr<Object> object;
    if (!node.templatePath.empty()) {
        if (!node.instanceOf) {
            FailAt(node.place + "/template", "template '" + node.templatePath + "' was not loaded");
            return nullptr;
        }
        DataError error;
        object = node.instanceOf->Build(&error);
        if (!object) {
            nested_ = error;
            return nullptr;
        }
    } else {
        object = std::make_unique<Object>(node.name.value_or(std::string()), nullptr);
    }
    if (node.name) object->SetName(*node.name);
    if (node.tag) object->SetTag(*node.tag);
    if (node.layer) object->SetLayer(*node.layer);
    if (node.active) object->SetActive(*node.active);
    if (node.position) object->SetLocalPosition(*node.position);
    if (node.rotation) object->SetLocalRotation(*node.rotation);
    if (node.scale) object->SetLocalScale(*node.scale);
    if (!AddComponents(*object, node)) return nullptr;
    for (auto& childNode : node.children) {
        auto child = Build(childNode);
        if (!child) return nullptr;
        object->AddChild(std::move(child));
    }
    if (!node.id.empty()) objects_[node.id] = object.get();
    return object;
}

bool TemplateBuilder::AddComponents(Object& object, const TemplateNode& node) {
    for (auto& tc : node.components) {
        PushPointer(tc.place);
        if (!tc.type) {
            PushKey("type");
            Fail("unknown component type '" + tc.typeName + "'");
            return false;
        }
        const FieldTable& table = *tc.type->fields;
        for (auto it = tc.fields.begin(); it != tc.fields.end(); ++it)
            if (!table.Find(it.key())) {
                std::string known;
                for (auto& f : table.fields()) known += (known.empty() ? "" : ", ") + f.key;
                PushKey(it.key());
                Fail("unknown field '" + it.key() + "' of " + tc.typeName +
                     " (its fields: " + (known.empty() ? "none" : known) + ")");
                return false;
            }
        auto component = ComponentRegistry::Global().Create(tc.typeName);
        if (!component || !table.Read(component.get(), tc.fields, *this)) {
            if (!failed()) Fail("component type '" + tc.typeName + "' cannot be created");
            return false;
        }
        Pop();
        if (!tc.enabled) component->SetEnabled(false);
        Component* raw = object.AttachComponent(std::move(component), false);
        if (!tc.id.empty()) components_[tc.id] = raw;
    }
    AddCompanions(object, node);
    return true;
}

void TemplateBuilder::AddCompanions(Object& object, const TemplateNode& node) {
    const ComponentRegistry& registry = ComponentRegistry::Global();
    for (auto& tc : node.components) {
        if (!tc.companions) continue;
        for (const std::string& name : registry.CompanionsOf(tc.typeName)) {
            bool present = false;
            for (auto& c : object.components()) present = present || c->typeName() == name;
            if (present) continue;
            if (auto companion = registry.Create(name)) object.AttachComponent(std::move(companion), false);
        }
    }
}

bool TemplateBuilder::ReferObject(const std::string& id, std::function<void(Object*)> assign) {
    pending_.push_back({id, place(), std::move(assign), {}});
    return true;
}

bool TemplateBuilder::ReferComponent(const std::string& id, std::function<bool(Component*)> assign) {
    pending_.push_back({id, place(), {}, std::move(assign)});
    return true;
}

bool TemplateBuilder::Resolve() {
    for (auto& p : pending_) {
        if (p.object) {
            auto it = objects_.find(p.id);
            if (it == objects_.end()) {
                if (components_.count(p.id))
                    return FailAt(p.place,
                                  "'" + p.id + "' is the id of a component; this field takes an object");
                return FailAt(p.place,
                              "dangling reference: no object has the id '" + p.id + "' in this document");
            }
            p.object(it->second);
        } else {
            auto it = components_.find(p.id);
            if (it == components_.end()) {
                if (objects_.count(p.id))
                    return FailAt(p.place,
                                  "'" + p.id + "' is the id of an object; this field takes a component");
                return FailAt(p.place,
                              "dangling reference: no component has the id '" + p.id + "' in this document");
            }
            if (!p.component(it->second))
                return FailAt(p.place, "'" + p.id + "' is a " + it->second->typeName() +
                                           ", which this field cannot hold");
        }
    }
    pending_.clear();
    return true;
}

}  // namespace qv
