// The black fade: fades the screen to black, runs an action behind it and fades back. Shown on every
// `blackPanel` publish. Unlike the loading screen it leaves the sound mix alone.
#pragma once

#include "game/core/cover_panel.h"

namespace qv {

class BlackPanel : public CoverPanel {
  public:
    BlackPanel();
    template <class F>
    static void Reflect(F& f) {
        ReflectCover(f);
    }
};

}  // namespace qv
