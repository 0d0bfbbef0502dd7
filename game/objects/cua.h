// A saw that spins and travels its path of points for the whole ride; the same walker as SawScript under the
// name some maps use.
#pragma once

#include "game/objects/saw_path_walker.h"

namespace qv {

class Cua : public SawPathWalker {
  public:
    using StateSaws = qv::StateSaws;

    template <class F>
    static void Reflect(F& f) {
        ReflectWalker(f);
    }
};

}  // namespace qv
