/*
 * Resolves the start on each call, so a moved marker counts.
 */
#include "game/maps/start_point.h"

#include "engine/object.h"

namespace qv {

Vec3 StartPoint::Position() const {
    if (Object* point = startPoint.Get()) return point->position();
    return object().position();
}

}  // namespace qv
