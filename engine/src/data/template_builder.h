// Builds object trees from a template's nodes, outside any scene, and resolves the references between them
// in one pass once the whole tree exists. Main thread only: it creates components.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/template.h"
#include "engine/object.h"

namespace qv {

class TemplateBuilder : public ReadContext {
  public:
    explicit TemplateBuilder(const Template& source) : ReadContext(source.file()) {}

    // The object of `node` and everything below it; nullptr on the first error.
    std::unique_ptr<Object> Build(const TemplateNode& node);
    // Resolves every reference met while building. False on the first that cannot be.
    bool Resolve();
    // The error that stopped the build: this document's, or that of an instanced template.
    std::optional<DataError> Error() const { return nested_ ? nested_ : error(); }

    bool ReferObject(const std::string& id, std::function<void(Object*)> assign) override;
    bool ReferComponent(const std::string& id, std::function<bool(Component*)> assign) override;

  private:
    struct Pending {
        std::string id;
        std::string place;
        std::function<void(Object*)> object;
        std::function<bool(Component*)> component;
    };

    bool AddComponents(Object& object, const TemplateNode& node);
    // The registry's companions of the node's components that the object lacks (ComponentRegistry).
    static void AddCompanions(Object& object, const TemplateNode& node);

    std::map<std::string, Object*> objects_;
    std::map<std::string, Component*> components_;
    std::vector<Pending> pending_;
    std::optional<DataError> nested_;
};

}  // namespace qv
