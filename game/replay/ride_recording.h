// A ride as it was seen: the pose of every drawn part of the bike and rider, and of every moving piece of
// the map, sampled over the ride's game time. It is what a ghost replays beside a later ride and what a
// replay shows; nothing is simulated again, so a recording made by one build plays on every later one.
//
// The file ("*.qvride", little-endian) — see docs/replays.md:
//   "QVRIDE" magic (6 bytes), format version (u16), map (u16), skin (i32), finish time (f32, the ride timer;
//   negative for a ride not finished), sample rate (f32, Hz), part count (u16), piece count (u16),
//   pieces: segment (u16) and index in the segment (u16) each, sample count (u32), then per sample:
//   the first part's x, y (f32, metres) and angle (i16), the other parts' x, y relative to it (i16,
//   millimetres) and angle (i16), then each piece: a flag (u8: 0 hidden, 1 shown where it was, 3 shown and
//   moved) and, when moved, x, y (f32) and angle (i16); finally a CRC-32 of everything before it (u32).
//   Angles are degrees in [-180, 180) as i16 × 180 / 32768. A piece that never moves costs a byte a sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace qv {

struct PartPose {
    Vec2 position;       // m, world
    float angle = 0.0f;  // deg, counter-clockwise
};

struct RecordedPiece {
    int segment = 0;  // the map segment it belongs to
    int index = 0;    // its rigid body's place among the segment's bodies, in tree order
};

struct RideSample {
    std::vector<PartPose> parts;   // the bike and rider, in the order the recorder found them
    std::vector<PartPose> pieces;  // per RecordedPiece
    std::vector<bool> shown;       // per RecordedPiece: in the map and active at this moment
};

class RideRecording {
  public:
    static constexpr uint16_t FORMAT_VERSION = 1;
    static constexpr float SAMPLE_RATE = 20.0f;  // Hz of game time
    static constexpr float MAX_OFFSET = 32.0f;   // m a part may lie from the first and still be stored
    static constexpr const char* EXTENSION = ".qvride";

    int map = 0;
    int skin = 0;
    float finishTime = -1.0f;  // the ride timer at the finish; negative: not finished
    std::vector<RecordedPiece> pieces;
    std::vector<RideSample> samples;  // the i-th at i / SAMPLE_RATE seconds of the ride

    bool finished() const { return finishTime >= 0.0f; }
    // Seconds of ride covered.
    float duration() const;
    // The pose at `seconds` into the ride, between the two nearest samples (the last one past the end).
    RideSample At(float seconds) const;
    // The pose a fraction `t` of the way from `a` to `b`; a piece shown in only one of them is as
    // the nearer one has it.
    static RideSample Blend(const RideSample& a, const RideSample& b, float t);

    // The file's bytes, and a recording from them. Read fails with a message for a short or damaged file,
    // a newer format, or (with expectedMap > 0) a recording of another map.
    std::string Encode() const;
    static bool Decode(const std::string& bytes, RideRecording& out, std::string& error, int expectedMap = 0);

    // Writes atomically (a temporary file renamed over the old), creating the directory. False with a
    // message.
    bool Save(const std::string& path, std::string& error) const;
    // Reads a file; the message names it.
    static bool Load(const std::string& path, RideRecording& out, std::string& error, int expectedMap = 0);
};

}  // namespace qv
