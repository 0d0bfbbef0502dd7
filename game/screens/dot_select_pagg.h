// One page dot: the page it stands for and the image that marks it as the page shown.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/image.h"

namespace qv {

class DotSelectPagg : public Component {
  public:
    int indexPagg = 0;
    Ref<Image> dotActive;

    template <class F>
    static void Reflect(F& f) {
        f.Field("indexPagg", &DotSelectPagg::indexPagg);
        f.Field("dotActive", &DotSelectPagg::dotActive);
    }
};

}  // namespace qv
