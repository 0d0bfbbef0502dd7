/*
 * Lists the things a recording keeps and reads or sets their poses. Recordings identify parts and
 * pieces by position in these lists, so a change in what is listed, or in its order, would make
 * saved rides drive the wrong objects.
 */
#include "game/replay/ride_poses.h"

#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape_renderer.h"
#include "game/bike/player_manager.h"
#include "game/bike/player_simulator.h"
#include "game/maps/map_manager.h"

namespace qv::ride_poses {

namespace {

// Segments beyond this index are not looked for (the maps have up to six).
constexpr int MAX_SEGMENTS = 32;

void Collect(const Object& root, std::vector<Object*>& out) {
    std::vector<ShapeRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    for (ShapeRenderer* r : renderers) out.push_back(&r->object());
}

}  // namespace

std::vector<Object*> RiderParts(const PlayerManager& rider) {
    std::vector<Object*> parts;
    Collect(rider.object(), parts);
    // The body is added only when it lies outside the rider's tree; otherwise its parts would be
    // listed twice.
    if (const PlayerSimulator* body = rider.playerSimulator.Get();
        body && !body->object().IsDescendantOf(rider.object()))
        Collect(body->object(), parts);
    return parts;
}

PartPose PoseOf(const Object& object) {
    const Vec3 p = object.position();
    return {{p.x, p.y}, object.angle()};
}

void SetPose(Object& object, const PartPose& pose) {
    // Poses are flat, so the object keeps its own z.
    object.SetPosition({pose.position.x, pose.position.y, object.position().z});
    object.SetAngle(pose.angle);
}

std::vector<int> Segments(const MapManager& map) {
    std::vector<int> out;
    // A gap is skipped and does not end the search: with 0 and 2 present the result is {0, 2}.
    for (int k = 0; k < MAX_SEGMENTS; ++k)
        if (map.HasSegment(k) && map.Segment(k)) out.push_back(k);
    return out;
}

std::vector<Rigidbody*> SegmentBodies(const MapManager& map, int segment) {
    std::vector<Rigidbody*> bodies;
    // Hidden bodies count too: were body 1 of 0, 1, 2 left out while inactive, body 2 would be
    // read as piece 1.
    if (const Object* root = map.Segment(segment)) root->GetComponentsInChildren(bodies, true);
    return bodies;
}

}  // namespace qv::ride_poses
