// Marks a shop button in a layout; it does nothing itself (ButtonShopScript does the work).
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class ButtonShop : public Component {
  public:
    static void Reflect(Fields<ButtonShop>&) {}
};

}  // namespace qv
