// Takes the world's second child under this object when enabled (how a preview keeps its stand-in rider).
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class PlayerStay : public Component {
  public:
    static void Reflect(Fields<PlayerStay>&) {}
    void OnEnabled() override;
};

}  // namespace qv
