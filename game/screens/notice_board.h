// The toast that shows any text published on ActionNotice ("Coming Soon!", "Not Enough Coin"...): the text,
// then the toast's show-and-fade animation. A second notice replaces the first and plays it again.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"

namespace qv {

class NoticeBoard : public Component {
  public:
    static constexpr const char* TRIGGER_NOTICE = "TriggerNotice";

    Ref<Text> textNotice;
    Ref<Animator> animatorNotice;

    template <class F>
    static void Reflect(F& f) {
        f.Field("textNotice", &NoticeBoard::textNotice);
        f.Field("animatorNotice", &NoticeBoard::animatorNotice);
    }

    void Show(const std::string& text);

    void OnStarted() override;
};

}  // namespace qv
