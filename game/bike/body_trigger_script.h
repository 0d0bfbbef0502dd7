// A sensor on the rider: overlapping a collider of a deadly layer is a crash.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class BodyTriggerScript : public Component {
  public:
    uint32_t layermask = 0;  // bit n set: layer n is deadly

    template <class F>
    static void Reflect(F& f) {
        f.Field("layermask", &BodyTriggerScript::layermask);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
