/*
 * Switches tabs by turning contents and button highlights off before turning one on. OnCreated
 * collects the buttons and binds each to its child index; clicks and ShowTab both end in
 * OnClickTabBtn. changeTab_ is true while the switcher is enabled, and tab_ keeps the tab to
 * select at the next show.
 */
#include "game/screens/mini_panel_manager.h"

#include "engine/anim/animator.h"
#include "engine/object.h"

namespace qv {

void MiniPanelManager::OnCreated() {
    changeTab_ = false;
    Object* tabs = tabParent.Get();
    if (!tabs) return;
    for (size_t i = 0; i < tabs->children().size(); ++i) {
        Object& child = *tabs->children()[i];
        Button* b = child.activeSelf() ? child.GetComponent<Button>() : nullptr;
        if (!b) continue;
        button_.push_back(b->refAs<Button>());
        // The child index under the parent, which is also the content's index.
        const int index = static_cast<int>(i);
        b->onClick.AddListener([this, index] { OnClickTabBtn(index); });
    }
}

void MiniPanelManager::OnEnabled() {
    changeTab_ = true;
    StartRoutine(SelectAtEndOfFrame());
}

Routine MiniPanelManager::SelectAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    OnClickTabBtn(tab_);
}

void MiniPanelManager::ShowTab(int tab) {
    // Stored even while hidden, so that SelectAtEndOfFrame picks it up at the next show. A click
    // leaves tab_ alone.
    tab_ = tab;
    if (changeTab_) OnClickTabBtn(tab);
}

void MiniPanelManager::OnClickTabBtn(int index) {
    Object* contents = contentParent.Get();
    auto content = [contents](int i) -> Object* {
        // An index outside the children gives null, which the callers skip, instead of a read past
        // the end.
        if (!contents || i < 0 || i >= static_cast<int>(contents->children().size())) return nullptr;
        return contents->children()[i].get();
    };
    auto animator = [this](int i) -> Animator* {
        if (i < 0 || i >= static_cast<int>(button_.size()) || !button_[i]) return nullptr;
        return button_[i]->object().GetComponent<Animator>();
    };
    for (int i = 0; i < static_cast<int>(button_.size()); ++i) {
        if (Object* c = content(i)) c->SetActive(false);
        if (Animator* a = animator(i)) a->SetBool(SELECTED, false);
    }
    if (Object* c = content(index)) c->SetActive(true);
    if (Animator* a = animator(index)) a->SetBool(SELECTED, true);
}

}  // namespace qv
