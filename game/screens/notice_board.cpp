/*
 * Turns each text published on ActionNotice into a toast; the text is set before the trigger, so
 * the animation starts with it.
 */
#include "game/screens/notice_board.h"

#include "engine/object.h"
#include "game/core/rx_manager.h"

namespace qv {

void NoticeBoard::OnStarted() {
    RxManager::ActionNotice.Subscribe([this](const std::string& text) { Show(text); }).AddTo(object());
}

void NoticeBoard::Show(const std::string& text) {
    if (Text* t = textNotice.Get()) t->text = text;
    if (Animator* a = animatorNotice.Get()) a->SetTrigger(TRIGGER_NOTICE);
}

}  // namespace qv
