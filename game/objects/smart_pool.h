// The object pool: per template, a Pool of inactive copies, so effects and list buttons that come and go
// cost no creation once a copy has been given back. Copies hang under the pool's containers below this
// persistent manager, so they outlive every screen and map.
//
// A template object is the loaded template (Resources::Load); pools are keyed by its identity.
#pragma once

#include <map>
#include <memory>

#include "engine/math.h"
#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"
#include "game/objects/pool.h"

namespace qv {

class Template;

class SmartPool : public SingletonDontDestroy<SmartPool> {
  public:
    static constexpr int DEFAULT_POOL_SIZE = 3;

    static void Reflect(Fields<SmartPool>&) {}

    // A copy of the template at the world pose, active; the pool and the copy are made as needed. Null for a
    // null template.
    Object* Spawn(const std::shared_ptr<const Template>& templateObject, Vec3 position, Vec3 rotation = {});
    // Gives a copy back to its pool; an object that did not come from a pool is destroyed at once.
    void Despawn(Object& object);
    // Makes the template's pool with room for `quantity` copies if it has none; makes no copies.
    void Init(const std::shared_ptr<const Template>& templateObject, int quantity);
    // Gives back every active copy of the template's pool.
    void ReturnPool(const std::shared_ptr<const Template>& templateObject);

    Pool* FindPool(const Template* templateObject) const;
    size_t poolCount() const { return pools_.size(); }

  private:
    std::map<const Template*, std::unique_ptr<Pool>> pools_;
};

}  // namespace qv
