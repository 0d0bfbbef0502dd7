// The popup that shows a skin just unlocked (by the shop, the offer, the lucky wheel or the gift boxes).
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"

namespace qv {

class NewSkinPanel : public Component {
  public:
    Ref<SkeletonGraphic> skeletonSkin;
    Ref<Button> buttonClose;
    // Run once when the popup is next closed, then cleared: the skin offer continues to the victory here.
    static inline std::function<void()> callbackClose;

    template <class F>
    static void Reflect(F& f) {
        f.Field("skeletonSkin", &NewSkinPanel::skeletonSkin);
        f.Field("buttonClose", &NewSkinPanel::buttonClose);
    }

    void SetSkin(int skinid);
    void OnclickBackButton();
    int skinId() const { return skinId_; }

    void OnCreated() override;

  private:
    int skinId_ = 0;
};

}  // namespace qv
