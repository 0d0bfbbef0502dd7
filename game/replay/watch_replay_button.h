// "Watch replay" on the victory screen: replays the ride just finished over the screen, and comes back to it.
// Shown only when there is a finished ride to watch.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class WatchReplayButton : public Component {
  public:
    Ref<Button> button;
    Ref<Object> screen;  // hidden while the replay plays

    template <class F>
    static void Reflect(F& f) {
        f.Field("button", &WatchReplayButton::button);
        f.Field("screen", &WatchReplayButton::screen);
    }

    void OnClickWatch();

    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace qv
