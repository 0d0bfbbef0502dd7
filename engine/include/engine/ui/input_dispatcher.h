// The switch of all interface input. While the scene has an InputDispatcher and none of them is active and
// enabled, no canvas takes a press or gives a click (a loading or fade screen disables it to block every
// touch). With no InputDispatcher at all, input flows.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class InputDispatcher : public Component {
  public:
    static void Reflect(Fields<InputDispatcher>&) {}
};

}  // namespace qv
