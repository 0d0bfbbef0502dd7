/*
 * Hands out copies of one template and takes them back through a stack of references. Spawn pops
 * until a reference still resolves and instantiates under the container only when the stack runs
 * dry. Despawn switches a copy off and pushes it, and ReturnPool does the same for each active
 * child of the container, so a copy moved to another parent is not gathered.
 */
#include "game/objects/pool.h"

#include "engine/data/template.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/objects/pool_identify.h"
#include "game/objects/smart_pool.h"

namespace qv {

namespace {
// The template root's name, or the last part of its path when the root has none.
std::string NameOf(const Template& t) {
    if (!t.roots().empty() && t.roots().front().name) return *t.roots().front().name;
    auto slash = t.path().rfind('/');
    return slash == std::string::npos ? t.path() : t.path().substr(slash + 1);
}
}  // namespace

Pool::Pool(std::shared_ptr<const Template> templateObject, int initialCapacity)
    : template_(std::move(templateObject)), templateName_(template_ ? NameOf(*template_) : std::string()) {
    // With no SmartPool instance the container stays empty, and Spawn returns null whenever it has
    // no copy to reuse.
    if (SmartPool* owner = SmartPool::Instance()) {
        Object& holder = owner->object();
        container_ = holder.scene().CreateObject(templateName_ + "_pool", &holder)->ref();
    }
    // Reserves room only. A negative capacity is raised to 0 first, because the cast to size_t
    // would turn it into a huge number.
    inactive_.reserve(static_cast<size_t>(std::max(0, initialCapacity)));
}

std::string Pool::CopyName(const std::string& templateName, int id) {
    return templateName + (id < 10 ? "_0" : "_") + std::to_string(id);
}

Object* Pool::Spawn(Vec3 position, Vec3 rotation) {
    Object* copy = nullptr;
    while (!copy && !inactive_.empty()) {
        copy = inactive_.back().Get();  // empty when destroyed while it waited
        inactive_.pop_back();
    }
    if (!copy) {
        Object* container = container_.Get();
        if (!template_ || !container) return nullptr;
        copy = template_->Instantiate(container->scene(), position, rotation, container);
        if (!copy) return nullptr;
        copy->SetName(CopyName(templateName_, nextId_));
        // Counts successful instantiations only, so a failed one leaves no gap in the names.
        ++nextId_;
        PoolIdentify* identify = copy->GetComponent<PoolIdentify>();
        if (identify)
            Log::Info("PoolIdentify exist in object: " + copy->name());
        else
            identify = copy->AddComponent<PoolIdentify>();
        // SmartPool::Despawn follows this pointer back here; a reused copy still carries it from
        // its first spawn.
        identify->pool = this;
    }
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    copy->SetActive(true);
    return copy;
}

void Pool::Despawn(Object& copy) {
    copy.SetActive(false);
    inactive_.push_back(copy.ref());
    if (Object* container = container_.Get()) copy.SetParent(container, false);
}

void Pool::ReturnPool() {
    Object* container = container_.Get();
    if (!container) return;
    // Collected first: giving a copy back re-parents it, which changes the child list being walked.
    std::vector<Object*> active;
    // Copies already given back were switched off by Despawn, so the activeSelf test keeps them
    // from being pushed a second time.
    for (auto& child : container->children())
        if (child->activeSelf() && !child->isDestroyed()) active.push_back(child.get());
    for (Object* copy : active) Despawn(*copy);
}

}  // namespace qv
