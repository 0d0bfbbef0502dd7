#include "engine/data/template.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "template_builder.h"

namespace qv {
namespace {

// Component types are looked up once, when the template is made, not on every build.
size_t LinkTypes(std::vector<TemplateNode>& nodes) {
    size_t count = 0;
    for (auto& node : nodes) {
        count += node.instanceOf ? node.instanceOf->objectCount() : 1;
        for (auto& c : node.components) c.type = ComponentRegistry::Global().Find(c.typeName);
        count += LinkTypes(node.children);
    }
    return count;
}

}  // namespace

Template::Template(std::string path, std::string file, DocumentKind kind, std::vector<TemplateNode> roots)
    : path_(std::move(path)), file_(std::move(file)), kind_(kind), roots_(std::move(roots)) {
    objectCount_ = LinkTypes(roots_);
}

Template::~Template() = default;

std::unique_ptr<Object> Template::Build(DataError* error) const {
    if (kind_ != DocumentKind::Template || roots_.size() != 1) {
        if (error) *error = DataError{file_, "", "a scene document cannot be built as one template"};
        return nullptr;
    }
    TemplateBuilder builder(*this);
    auto root = builder.Build(roots_[0]);
    if (root && builder.Resolve()) return root;
    if (error) *error = builder.Error().value_or(DataError{file_, "", "build failed"});
    return nullptr;
}

bool Template::BuildRoots(std::vector<std::unique_ptr<Object>>& out, DataError* error) const {
    TemplateBuilder builder(*this);
    std::vector<std::unique_ptr<Object>> built;
    for (auto& node : roots_) {
        auto root = builder.Build(node);
        if (!root) break;
        built.push_back(std::move(root));
    }
    if (built.size() != roots_.size() || !builder.Resolve()) {
        if (error) *error = builder.Error().value_or(DataError{file_, "", "build failed"});
        return false;
    }
    for (auto& root : built) out.push_back(std::move(root));
    return true;
}

namespace {

// A destroyed parent only waits for its memory to go at the end of the frame; a copy built under it would be
// created and enabled, then freed without ever being destroyed.
bool ParentIsGone(const Template& t, Object* parent) {
    if (!parent || !parent->isDestroyed()) return false;
    Log::Warning("Template '" + t.path() + "' is not built: its parent '" + parent->name() +
                 "' is destroyed");
    return true;
}

}  // namespace

Object* Template::Instantiate(Scene& scene, Object* parent) const {
    if (ParentIsGone(*this, parent)) return nullptr;
    DataError error;
    auto root = Build(&error);
    if (!root) {
        Log::Error(error.ToString());
        return nullptr;
    }
    return scene.Adopt(std::move(root), parent);
}

Object* Template::Instantiate(Scene& scene, Vec3 position, Vec3 rotation, Object* parent) const {
    if (ParentIsGone(*this, parent)) return nullptr;
    DataError error;
    auto root = Build(&error);
    if (!root) {
        Log::Error(error.ToString());
        return nullptr;
    }
    // The pose is set before the tree enters the scene, so OnCreated already sees it.
    if (parent) {
        Vec2 local = parent->InverseTransformPoint(position.xy());
        root->SetLocalPosition({local.x, local.y, position.z - parent->position().z});
        root->SetLocalRotation(rotation - parent->rotation());
    } else {
        root->SetLocalPosition(position);
        root->SetLocalRotation(rotation);
    }
    return scene.Adopt(std::move(root), parent);
}

std::vector<Object*> Template::InstantiateRoots(Scene& scene) const {
    std::vector<std::unique_ptr<Object>> roots;
    DataError error;
    if (!BuildRoots(roots, &error)) {
        Log::Error(error.ToString());
        return {};
    }
    std::vector<Object*> out;
    for (auto& root : roots)
        if (Object* adopted = scene.Adopt(std::move(root))) out.push_back(adopted);
    return out;
}

}  // namespace qv
