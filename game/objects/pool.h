// The inactive copies of one template, and the container object they hang under. Not a component: one per
// template, owned by SmartPool for the whole run.
//
// A "template object" is a loaded template resource (Resources::Load); a pool keeps it alive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace qv {

class Object;
class Template;

class Pool {
  public:
    Pool(std::shared_ptr<const Template> templateObject, int initialCapacity);

    // A given-back copy (skipping any destroyed meanwhile) or a new one, placed at the world pose and active.
    Object* Spawn(Vec3 position, Vec3 rotation);
    // Deactivates the copy and puts it back on the stack, under the container.
    void Despawn(Object& copy);
    // Gives back every copy that is active.
    void ReturnPool();

    // The name of the n-th copy: "Boom_00" .. "Boom_09", "Boom_10", ..., "Boom_100".
    static std::string CopyName(const std::string& templateName, int id);

    Object* container() const { return container_.Get(); }
    const std::shared_ptr<const Template>& templateObject() const { return template_; }
    int nextId() const { return nextId_; }
    size_t inactiveCount() const { return inactive_.size(); }
    const std::string& templateName() const { return templateName_; }

  private:
    int nextId_ = 0;
    std::vector<Ref<Object>> inactive_;  // a stack: the last given back is the first reused
    Ref<Object> container_;
    std::shared_ptr<const Template> template_;
    std::string templateName_;
};

}  // namespace qv
