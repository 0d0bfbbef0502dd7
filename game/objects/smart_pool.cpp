/*
 * Routes copies to and from one Pool per template. Spawn makes the pool on first use, while
 * Despawn needs no template, because it follows the PoolIdentify that Pool::Spawn left on the
 * copy.
 */
#include "game/objects/smart_pool.h"

#include "engine/data/template.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/objects/pool_identify.h"

namespace qv {

void SmartPool::Init(const std::shared_ptr<const Template>& templateObject, int quantity) {
    // The first call for a template settles the reserved room; a later quantity, including the
    // default that Spawn passes, is ignored.
    if (!templateObject || pools_.count(templateObject.get())) return;
    // The pool shares ownership of the template, so the address used as key stays valid as long as
    // the entry does.
    pools_.emplace(templateObject.get(), std::make_unique<Pool>(templateObject, quantity));
}

Object* SmartPool::Spawn(const std::shared_ptr<const Template>& templateObject, Vec3 position,
                         Vec3 rotation) {
    Init(templateObject, DEFAULT_POOL_SIZE);
    // Null only for a null template, for which Init makes no pool.
    Pool* pool = FindPool(templateObject.get());
    return pool ? pool->Spawn(position, rotation) : nullptr;
}

void SmartPool::Despawn(Object& object) {
    if (PoolIdentify* identify = object.GetComponent<PoolIdentify>(); identify && identify->pool) {
        identify->pool->Despawn(object);
        return;
    }
    Log::Error(object.name() + " is not exist pool. It will be destroyed");
    object.scene().DestroyImmediate(object);
}

void SmartPool::ReturnPool(const std::shared_ptr<const Template>& templateObject) {
    if (Pool* pool = FindPool(templateObject.get())) pool->ReturnPool();
}

Pool* SmartPool::FindPool(const Template* templateObject) const {
    auto it = pools_.find(templateObject);
    return it == pools_.end() ? nullptr : it->second.get();
}

}  // namespace qv
