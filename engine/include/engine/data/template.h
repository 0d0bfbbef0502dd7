// A template: a checked document describing an object tree (or, for a scene document, several root trees),
// ready to be built any number of times. Templates are shared and immutable; get them from Resources.
//
// Building makes the whole tree outside any scene, resolves the references between its objects and
// components, and only then hands it to the scene, so that every component of the tree runs OnCreated before
// any of it is enabled or started, and a failure leaves nothing behind. See docs/templates.md for the format.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class Object;
class Scene;
class Template;
struct ComponentType;

enum class DocumentKind { Template, Scene };

// One component as written in the document.
struct TemplateComponent {
    std::string place;  // JSON pointer in its document, e.g. /children/2/components/0
    std::string typeName;
    const ComponentType* type = nullptr;  // resolved when the template is linked
    std::string id;                       // empty: not referable
    bool enabled = true;
    bool companions = true;  // false: the registry's companions of this type are not added for it
    Json fields;             // the field keys and values, without "type", "id" and "enabled"
};

// One object as written in the document. Absent keys keep the object's own defaults (or, for an instance,
// the instanced template's values).
struct TemplateNode {
    std::string place;  // JSON pointer in its document; "" for a template's root
    std::optional<std::string> name;
    std::string id;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;  // degrees
    std::optional<Vec3> scale;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    // An instance of another template: its path, and the template once linked.
    std::string templatePath;
    std::shared_ptr<const Template> instanceOf;
};

class Template {
  public:
    // The version of the format this build reads and writes.
    static constexpr int VERSION = 1;

    Template(std::string path, std::string file, DocumentKind kind, std::vector<TemplateNode> roots);
    ~Template();

    const std::string& path() const { return path_; }  // resource path, e.g. "Moto/moto 0"
    const std::string& file() const { return file_; }  // the file it was read from
    DocumentKind kind() const { return kind_; }
    const std::vector<TemplateNode>& roots() const { return roots_; }
    // Objects one build makes, instanced templates included.
    size_t objectCount() const { return objectCount_; }

    // Builds the tree outside any scene. Returns nullptr (and the error) if the document is not buildable;
    // a template from Resources has been built once when it was loaded, so this does not fail for it.
    std::unique_ptr<Object> Build(DataError* error = nullptr) const;
    // Every root of the document, references resolved across them.
    bool BuildRoots(std::vector<std::unique_ptr<Object>>& out, DataError* error = nullptr) const;

    // Builds a copy into `scene` as a root, or under `parent` (keeping the document's local pose).
    Object* Instantiate(Scene& scene, Object* parent = nullptr) const;
    // Builds a copy whose root is placed at a world position and rotation (degrees).
    Object* Instantiate(Scene& scene, Vec3 position, Vec3 rotation, Object* parent = nullptr) const;
    // Builds every root of a scene document into `scene`. Empty on failure (nothing is added then). The
    // roots enter one after the other, each tree created and enabled before the next; all before any starts.
    std::vector<Object*> InstantiateRoots(Scene& scene) const;

  private:
    std::string path_;
    std::string file_;
    DocumentKind kind_;
    std::vector<TemplateNode> roots_;
    size_t objectCount_ = 0;
};

}  // namespace qv
