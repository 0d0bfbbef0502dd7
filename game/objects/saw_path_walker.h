// What the saws that travel a path of points share: the path, the two speeds, the mode and the walk itself.
// `SawScript`, `Cua` and `TriggerAndRotation` are this walker under their own names; each moves its own body
// directly (a teleport per physics step), so the body is normally kinematic and harms the rider only through
// the trap layer it lies on.
//
// Paths are offsets from where the body stands when the walker starts. The target advances once the body is
// within √0.005 m of it; reaching a point while walking towards higher indices, the next point is approached
// again in the same step (up to twice speedSaw that step). A speedSaw of 2·√0.005 m or more can step back
// and forth across a point for ever — the saw then stays there, shaking.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

// circle: after the last point comes point 0. TopBot: back and forth between the first and the last.
// Stand: no travel, spinning only.
enum class StateSaws { circle = 0, TopBot = 1, Stand = 2 };

template <>
struct EnumNames<StateSaws> {
    static constexpr std::array<NamedValue<StateSaws>, 3> names{
        {{StateSaws::circle, "circle"}, {StateSaws::TopBot, "TopBot"}, {StateSaws::Stand, "Stand"}}};
};

class SawPathWalker : public Component {
  public:
    // Squared distance (m²) under which a point counts as reached.
    static constexpr double ARRIVE_DISTANCE_SQUARED = 0.005;

    std::vector<Vec2> pointArr;   // m, offsets from the start; entry 0 stands for the start itself
    std::vector<Vec2> pointArr2;  // m, the absolute path, rebuilt from pointArr when the walker starts
    float speedSaw = 0.0f;        // m per physics step
    float speedRotation = 0.0f;   // deg per physics step, counter-clockwise
    StateSaws state = StateSaws::circle;
    Vec2 root;  // m, where the body stood at the start

    template <class T>
    static void ReflectWalker(Fields<T>& f) {
        f.Field("pointArr", static_cast<std::vector<Vec2> T::*>(&SawPathWalker::pointArr), "m");
        f.Field("pointArr2", static_cast<std::vector<Vec2> T::*>(&SawPathWalker::pointArr2), "m");
        f.Field("speedSaw", static_cast<float T::*>(&SawPathWalker::speedSaw), "m/step");
        f.Field("speedRotation", static_cast<float T::*>(&SawPathWalker::speedRotation), "deg/step");
        f.Field("state", static_cast<StateSaws T::*>(&SawPathWalker::state));
        f.Field("root", static_cast<Vec2 T::*>(&SawPathWalker::root), "m");
    }

    int targetpoint() const { return _targetpoint; }
    bool moveorBack() const { return MoveorBack; }

    void OnStarted() override;
    void FixedStep() override;

  protected:
    // False while the walker stands still (a TriggerAndRotation not yet woken).
    virtual bool Awake() const { return true; }

    void updatePoint();
    void rotationSaw();
    void SawMovement();
    bool checkTarget(int target);

    Rigidbody* rb = nullptr;

  private:
    int _targetpoint = 1;
    bool MoveorBack = true;
};

}  // namespace qv
