// Marks a copy made by the object pool with the pool it goes back to.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class Pool;

class PoolIdentify : public Component {
  public:
    Pool* pool = nullptr;  // set by the pool; pools live for the whole run

    static void Reflect(Fields<PoolIdentify>&) {}
};

}  // namespace qv
