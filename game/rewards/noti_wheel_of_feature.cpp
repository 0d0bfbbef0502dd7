/*
 * Mirrors the wheel screen's CheckNoti result onto an image, once on enabling and then on each
 * step of an endless routine; it keeps no state of its own.
 */
#include "game/rewards/noti_wheel_of_feature.h"

#include "engine/object.h"
#include "game/core/ui_manager.h"
#include "game/rewards/spin_panel.h"
#include "game/screens/screen_util.h"

namespace qv {

void NotiWheelOfFeature::Reflect(Fields<NotiWheelOfFeature>& f) {
    f.Field("imageNoti", &NotiWheelOfFeature::imageNoti);
    f.Field("spinPanel", &NotiWheelOfFeature::spinPanel);
}

void NotiWheelOfFeature::OnEnabled() {
    Refresh();
    StartRoutine(Recheck());
}

Routine NotiWheelOfFeature::Recheck() {
    for (;;) {
        co_await WaitRealSeconds{RECHECK_SECONDS};
        Refresh();
    }
}

void NotiWheelOfFeature::Refresh() {
    SpinPanel* wheel = spinPanel.Get();
    // The search through the screen manager includes inactive children, since the wheel screen is
    // usually closed while this shows. With no wheel found, the image is hidden.
    if (!wheel)
        if (UIManager* ui = UIManager::Instance())
            if (Object* screen = ui->spinpanel.Get()) wheel = screen->GetComponentInChildren<SpinPanel>(true);
    screen::SetShown(imageNoti, wheel && wheel->CheckNoti());
}

}  // namespace qv
