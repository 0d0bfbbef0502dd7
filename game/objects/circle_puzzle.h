// A held piece that releases itself to physics when the rider enters; once loose it ignores everyone.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class Rigidbody;

class CirclePuzzle : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    static void Reflect(Fields<CirclePuzzle>&) {}

    void OnCreated() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Rigidbody* rb = nullptr;
};

}  // namespace qv
