#include "engine/ui/menu_navigation.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace qv {

void MenuNavigation::OnEnabled() {
    // Known to the interface system only while some menu is up, so a ride with none costs it nothing.
    if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->AddMenu(*this);
}

}  // namespace qv
