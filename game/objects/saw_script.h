// A saw that spins and travels its path of points for the whole ride.
#pragma once

#include "game/objects/saw_path_walker.h"

namespace qv {

class SawScript : public SawPathWalker {
  public:
    using StateSaws = qv::StateSaws;

    template <class F>
    static void Reflect(F& f) {
        ReflectWalker(f);
    }
};

}  // namespace qv
