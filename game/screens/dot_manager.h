// The row of page dots under the map buttons: the dot of the page shown lights up.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "game/screens/dot_select_pagg.h"

namespace qv {

class DotManager : public Component {
  public:
    std::vector<Ref<DotSelectPagg>> listDot;

    template <class F>
    static void Reflect(F& f) {
        f.Field("listDot", &DotManager::listDot);
    }

    void setActiveListDot(int page);
};

}  // namespace qv
