/*
 * Keeps component types by name and maps each C++ class to its name, so components can be created
 * from a name and written out from their runtime class. Both lookups end in byName_, which holds
 * the ComponentType itself. Companions and content fields are separate lists by type name and
 * don't require that name to be registered.
 */
#include "engine/component_registry.h"

#include <algorithm>

#include "engine/log.h"

namespace qv {

// Built on first use, so registrations that run during static initialization already find it.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Insert(std::type_index index, ComponentType type) {
    auto existing = byName_.find(type.name);
    if (existing != byName_.end()) {
        // Repeating the same class and name is silently ignored; another class under a taken name
        // is logged, and the first registration stays.
        auto known = byType_.find(index);
        if (known == byType_.end() || known->second != type.name)
            Log::Error("Component type '" + type.name + "' is registered twice with different classes");
        return;
    }
    byType_[index] = type.name;
    byName_.emplace(type.name, std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    // The match is on the exact class: an unregistered subclass of a registered type gives null.
    return it == byType_.end() ? nullptr : Find(it->second);
}

void ComponentRegistry::AddCompanion(const std::string& type, const std::string& companion) {
    auto& list = companions_[type];
    for (auto& known : list)
        if (known == companion) return;
    list.push_back(companion);
}

const std::vector<std::string>& ComponentRegistry::CompanionsOf(const std::string& type) const {
    // A static empty list, so the returned reference stays valid when the type has no entry.
    static const std::vector<std::string> none;
    auto it = companions_.find(type);
    return it == companions_.end() ? none : it->second;
}

void ComponentRegistry::AddContentField(const std::string& type, const std::string& field) {
    auto& list = contentFields_[type];
    if (std::find(list.begin(), list.end(), field) == list.end()) list.push_back(field);
}

const std::vector<std::string>& ComponentRegistry::ContentFieldsOf(const std::string& type) const {
    static const std::vector<std::string> none;
    auto it = contentFields_.find(type);
    return it == contentFields_.end() ? none : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    const ComponentType* type = Find(name);
    if (!type) return nullptr;
    auto component = type->create();
    // Set after construction, so a component's constructor can't yet see these values.
    component->typeName_ = type->name;
    component->listensForStay_ = type->listensForCollisionStay;
    return component;
}

Json ComponentRegistry::Write(const Component& component, WriteContext& w) const {
    const ComponentType* type = Find(typeid(component));
    return type ? type->fields->Write(&component, w) : Json::object();
}

}  // namespace qv
