// Where the poses of a recording come from: the drawn parts of a bike and its rider, and the moving pieces
// of a map's segments. Shared by the recorder, the ghost and the replay, so that all three count the same
// parts in the same order.
#pragma once

#include <vector>

#include "game/replay/ride_recording.h"

namespace qv {

class MapManager;
class Object;
class PlayerManager;
class Rigidbody;

namespace ride_poses {

// The objects that draw the bike and rider: the shape renderers below the rider's root, then those of the
// rider's own body (which rides in a physics scene of its own), in tree order.
std::vector<Object*> RiderParts(const PlayerManager& rider);
PartPose PoseOf(const Object& object);
void SetPose(Object& object, const PartPose& pose);

// The map segments that exist now, by index.
std::vector<int> Segments(const MapManager& map);
// The rigid bodies of a segment in tree order, inactive ones too: the pieces a recording keeps of a map
// (where they are, and whether they are shown), and a piece's index counts in this list.
std::vector<Rigidbody*> SegmentBodies(const MapManager& map, int segment);

}  // namespace ride_poses
}  // namespace qv
