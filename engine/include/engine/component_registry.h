// Component types by name, for templates and inspectors. Each module registers its types in one explicit
// list (engine: RegisterEngineComponents), so every type can be found with grep and none is dropped by the
// linker.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    const FieldTable* fields = nullptr;  // never null for registered types
    bool listensForCollisionStay = true;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& Global();

    template <class T>
    void Add(const std::string& name) {
        ComponentType type;
        type.name = name;
        type.create = [] { return std::unique_ptr<Component>(new T()); };
        type.listensForCollisionStay = OverridesCollisionStay<T>();
        if constexpr (Reflectable<T>) {
            type.fields = &FieldTableOf<T>();
        } else {
            static const FieldTable empty;
            type.fields = &empty;
        }
        Insert(std::type_index(typeid(T)), std::move(type));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(const std::type_info& type) const;

    // A rule for templates: every object a document gives a `type` component also gets a `companion` with
    // its defaults, unless it has one already or the document writes "companions": false on that
    // component. How a whole game's buttons all click without each template saying so.
    void AddCompanion(const std::string& type, const std::string& companion);
    // The companions of a type, in the order added (empty for none).
    const std::vector<std::string>& CompanionsOf(const std::string& type) const;
    const std::map<std::string, ComponentType>& types() const { return byName_; }
    // A field of `type` that names templates (one path or a list of them) which the component loads as soon
    // as it is created, such as the screens of the interface: a scene parsed ahead of time (see
    // Resources::ParseAhead) has them parsed with it.
    void AddContentField(const std::string& type, const std::string& field);
    // Those fields of a type, in the order added (empty for none).
    const std::vector<std::string>& ContentFieldsOf(const std::string& type) const;

    // Creates a component of a registered type, or nullptr for an unknown name.
    std::unique_ptr<Component> Create(const std::string& name) const;
    // All fields of a component as JSON, in declaration order.
    Json Write(const Component& component, WriteContext& w) const;

  private:
    void Insert(std::type_index index, ComponentType type);
    std::map<std::string, ComponentType> byName_;
    std::map<std::type_index, std::string> byType_;
    std::map<std::string, std::vector<std::string>> companions_;
    std::map<std::string, std::vector<std::string>> contentFields_;
};

// The engine's own component types.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace qv
