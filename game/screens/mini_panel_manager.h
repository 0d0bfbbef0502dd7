// A tab switcher: the tab buttons under one parent, the tab contents under another; tab k shows content
// child k and sets "Selected" on button k's animator. The shop opens on a tab through ShowTab, which also
// works while the switcher is hidden (the tab is selected once it shows).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"

namespace qv {

class MiniPanelManager : public Component {
  public:
    static constexpr const char* SELECTED = "Selected";

    Ref<Object> tabParent;
    Ref<Object> contentParent;

    template <class F>
    static void Reflect(F& f) {
        f.Field("tabParent", &MiniPanelManager::tabParent);
        f.Field("contentParent", &MiniPanelManager::contentParent);
    }

    void ShowTab(int tab);
    void OnClickTabBtn(int index);

    int tab() const { return tab_; }
    size_t buttonCount() const { return button_.size(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override { changeTab_ = false; }

  private:
    Routine SelectAtEndOfFrame();

    std::vector<Ref<Button>> button_;
    int tab_ = 0;
    bool changeTab_ = false;
};

}  // namespace qv
