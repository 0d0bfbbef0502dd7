// A swing (or anything hung up) held still until the given entrant arrives: the body is released and the
// trigger area switched off, so it happens once.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class XichDuScript : public Component {
  public:
    Ref<Rigidbody> day1;
    std::string whoTrigger;  // tag of the entrant that counts

    template <class F>
    static void Reflect(F& f) {
        f.Field("day1", &XichDuScript::day1);
        f.Field("whoTrigger", &XichDuScript::whoTrigger);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
