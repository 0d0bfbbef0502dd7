// The bike's sensitive part: a solid collision of its collider with a deadly layer is a crash.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class MotoTriggerScript : public Component {
  public:
    uint32_t layermask = 0;  // bit n set: layer n is deadly

    template <class F>
    static void Reflect(F& f) {
        f.Field("layermask", &MotoTriggerScript::layermask);
    }

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace qv
