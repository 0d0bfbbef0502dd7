// "Best run" on the map list: replays the saved best run of the map last ridden (or, for a player coming
// back, of the highest map won), over the list, and comes back to it. Its label names the map; it is hidden
// when that map has no best run. A best run that cannot be read is refused with a notice naming its file.
// On a window too narrow for it beside PLAY, it stands above PLAY.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace qv {

class BestRunButton : public Component {
  public:
    Ref<Button> button;
    Ref<Text> label;
    Ref<Object> screen;  // hidden while the replay plays
    Ref<Button> play;    // kept clear of

    template <class F>
    static void Reflect(F& f) {
        f.Field("button", &BestRunButton::button);
        f.Field("label", &BestRunButton::label);
        f.Field("screen", &BestRunButton::screen);
        f.Field("play", &BestRunButton::play);
    }

    // The map whose best run the button plays, or 0 for none.
    int map() const { return map_; }
    void OnClickBestRun();

    void OnCreated() override;
    void OnEnabled() override;
    void LateFrame() override;

  private:
    static constexpr float GAP = 20.0f;  // reference px above PLAY when it moves there

    int map_ = 0;
    bool authoredKnown_ = false;
    Vec2 authored_;  // where the screen puts it
};

}  // namespace qv
