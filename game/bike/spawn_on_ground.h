// Puts a freshly made rider down on the ground below it. Start and checkpoint points stand a little above
// the track; the ride waits frozen through the map's card and the countdown, so a bike left there would hang
// in the air until GO and then drop. Lowered until its lower wheel touches, it stands on the ground instead.
#pragma once

namespace qv {

class Object;

// Moves `rider` (its root, before its first physics step) straight down by the gap between its wheels and
// the track, so the nearer wheel rests on it. Nothing moves when no wheel has track below it within reach.
void SpawnOnGround(Object& rider);

}  // namespace qv
