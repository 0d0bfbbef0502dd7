#include "engine/anim/animator.h"
#include "engine/anim/bezier_spline.h"
#include "engine/component_registry.h"

namespace qv {

// Every component type the engine provides, in one list.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<BezierSpline>("BezierSpline");
}

}  // namespace qv
