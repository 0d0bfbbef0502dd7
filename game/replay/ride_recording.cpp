/*
 * Turns a ride's samples into a byte string and back, and mixes poses for moments that fall
 * between two samples. Encode and Decode walk the same fields in the same order and track each
 * piece's last stored pose in the same way, so a change to one needs its counterpart in the other.
 * Save puts Encode's bytes on disk through a temporary file; Load reads a whole file and hands it
 * to Decode, which checks magic, version and checksum before using any count. At finds the samples
 * around a moment and leaves the mixing to Blend.
 */
#include "game/replay/ride_recording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv {
namespace {

// A char array rather than a string literal, so sizeof is exactly the six bytes written, with no
// terminating zero.
constexpr char MAGIC[6] = {'Q', 'V', 'R', 'I', 'D', 'E'};

// The common reflected CRC-32, as in zip and PNG: the bytes of "123456789" give 0xCBF43926. The
// table is built once, on the first call. `length` lets Decode leave out the stored checksum at
// the end.
uint32_t Crc32(const std::string& bytes, size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

float Wrap180(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    // fmod keeps the sign of its input, so negative results are lifted by a turn. 190 gives 10 and
    // then -170; -190 gives -10, 350 and then 170; 180 itself becomes -180.
    if (deg < 0.0f) deg += 360.0f;
    return deg - 180.0f;
}

int16_t AngleCode(float deg) {
    // 90 degrees becomes 16384. An angle just under 180 can round to 32768, which an i16 cannot
    // hold, hence the clamp to 32767.
    return static_cast<int16_t>(std::clamp(std::lround(Wrap180(deg) * 32768.0f / 180.0f), -32768L, 32767L));
}
float AngleOf(int16_t code) {
    return static_cast<float>(code) * 180.0f / 32768.0f;
}
int16_t MillimetreCode(float metres) {
    // 1.5 m becomes 1500. An offset beyond the range is pinned to its end rather than wrapped to
    // the other side: 40 m is stored as 32.767 m.
    return static_cast<int16_t>(std::clamp(std::lround(metres * 1000.0f), -32768L, 32767L));
}

class Writer {
  public:
    // Callers name T explicitly, because T alone decides how many bytes the field takes in the
    // file.
    template <class T>
    void Put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.append(raw, sizeof(T));  // the game runs on little-endian machines only
    }
    std::string bytes;
};

// Keeps a reference to the bytes, so the string must outlive the reader. The end starts at zero,
// so Get fails until Limit has been called.
class Reader {
  public:
    explicit Reader(const std::string& b) : bytes_(b) {}
    template <class T>
    bool Get(T& value) {
        // A read that would pass the end changes neither the value nor the position.
        if (at_ + sizeof(T) > end_) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    void Limit(size_t end) { end_ = end; }
    size_t at() const { return at_; }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
    size_t end_ = 0;
};

PartPose Lerp(const PartPose& a, const PartPose& b, float t) {
    // The angle takes the short way round: from 170 to -170 the difference of -340 wraps to 20, so
    // halfway is 180 and not 0. The result may lie outside [-180, 180).
    return {a.position + (b.position - a.position) * t, a.angle + Wrap180(b.angle - a.angle) * t};
}

}  // namespace

float RideRecording::duration() const {
    // N samples span N - 1 intervals, so 41 samples cover 2 seconds. The empty case is split off
    // because size() - 1 would wrap around.
    return samples.empty() ? 0.0f : static_cast<float>(samples.size() - 1) / SAMPLE_RATE;
}

RideSample RideRecording::At(float seconds) const {
    if (samples.empty()) return {};
    const float f = std::max(0.0f, seconds) * SAMPLE_RATE;
    // At 1.23 s, f is 24.6: sample 24 is blended 0.6 of the way to sample 25. Negative times fall
    // on the first sample.
    const size_t i = std::min(static_cast<size_t>(f), samples.size() - 1);
    if (i + 1 >= samples.size()) return samples.back();
    return Blend(samples[i], samples[i + 1], f - static_cast<float>(i));
}

RideSample RideRecording::Blend(const RideSample& a, const RideSample& b, float t) {
    // Starting from a copy of `a` leaves any part that `b` lacks at its pose in `a`.
    RideSample out = a;
    for (size_t p = 0; p < out.parts.size() && p < b.parts.size(); ++p)
        out.parts[p] = Lerp(a.parts[p], b.parts[p], t);
    // A piece found first in `b` is not shown in `a`.
    out.shown.resize(std::max(a.shown.size(), b.shown.size()), false);
    // Kept as long as `shown`, so one index is valid in both lists.
    out.pieces.resize(out.shown.size());
    for (size_t p = 0; p < b.shown.size(); ++p) {
        const bool inA = p < a.shown.size() && a.shown[p];
        if (inA && b.shown[p]) {
            // When neither branch runs, the copy already holds what `a` had, which is right for
            // the first half of the interval.
            out.pieces[p] = Lerp(a.pieces[p], b.pieces[p], t);
        } else if (t >= 0.5f) {
            // A piece that comes or goes between them does so at once: as the nearer one has it.
            out.shown[p] = b.shown[p];
            out.pieces[p] = b.pieces[p];
        }
    }
    return out;
}

std::string RideRecording::Encode() const {
    Writer w;
    w.bytes.append(MAGIC, sizeof MAGIC);
    // The file has a single part count for all samples, taken from the first one.
    const size_t partCount = samples.empty() ? 0 : samples.front().parts.size();
    w.Put<uint16_t>(FORMAT_VERSION);
    w.Put<uint16_t>(static_cast<uint16_t>(map));
    w.Put<int32_t>(skin);
    w.Put<float>(finishTime);
    w.Put<float>(SAMPLE_RATE);
    w.Put<uint16_t>(static_cast<uint16_t>(partCount));
    w.Put<uint16_t>(static_cast<uint16_t>(pieces.size()));
    for (const RecordedPiece& p : pieces) {
        w.Put<uint16_t>(static_cast<uint16_t>(p.segment));
        w.Put<uint16_t>(static_cast<uint16_t>(p.index));
    }
    w.Put<uint32_t>(static_cast<uint32_t>(samples.size()));
    // A piece's pose is written when it changes; a sample that shows it unmoved says so in its flag.
    std::vector<PartPose> last(pieces.size());
    std::vector<bool> written(pieces.size(), false);
    for (const RideSample& s : samples) {
        const PartPose first = partCount > 0 ? s.parts[0] : PartPose{};
        for (size_t p = 0; p < partCount; ++p) {
            // A sample with fewer parts than the first is padded with its own first part's pose,
            // which keeps the layout of every sample the same.
            const PartPose& part = p < s.parts.size() ? s.parts[p] : first;
            if (p == 0) {
                w.Put<float>(part.position.x);
                w.Put<float>(part.position.y);
            } else {
                w.Put<int16_t>(MillimetreCode(part.position.x - first.position.x));
                w.Put<int16_t>(MillimetreCode(part.position.y - first.position.y));
            }
            w.Put<int16_t>(AngleCode(part.angle));
        }
        for (size_t p = 0; p < pieces.size(); ++p) {
            const bool shown = p < s.shown.size() && s.shown[p];
            const PartPose& pose = shown ? s.pieces[p] : PartPose{};
            // Angles are compared as stored codes, so a turn too small to be stored does not count
            // as a move. A piece shown at one place, shown again, hidden and shown there once more
            // gets the flags 3, 1, 0, 1: its last pose survives the hidden sample.
            const bool moved = shown && (!written[p] || pose.position.x != last[p].position.x ||
                                         pose.position.y != last[p].position.y ||
                                         AngleCode(pose.angle) != AngleCode(last[p].angle));
            w.Put<uint8_t>(!shown ? 0 : moved ? 3 : 1);
            if (!moved) continue;
            w.Put<float>(pose.position.x);
            w.Put<float>(pose.position.y);
            w.Put<int16_t>(AngleCode(pose.angle));
            // Updated only when a pose is written, so a slow turn adds up against the stored angle
            // until it reaches another code.
            last[p] = pose;
            written[p] = true;
        }
    }
    // The checksum is computed before Put appends it, so it covers everything but itself.
    w.Put<uint32_t>(Crc32(w.bytes, w.bytes.size()));
    return w.bytes;
}

bool RideRecording::Decode(const std::string& bytes, RideRecording& out, std::string& error,
                           int expectedMap) {
    // Cleared first, and again on later failures, so a false return leaves an empty recording.
    out = RideRecording{};
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        error = "not a ride recording";
        return false;
    }
    Reader r(bytes);
    r.Limit(bytes.size());
    char magic[sizeof MAGIC];
    for (char& c : magic) r.Get(c);
    uint16_t version = 0;
    if (!r.Get(version)) {
        error = "cut short in its header";
        return false;
    }
    // Judged before the checksum, so a file of a newer format gets this message even if its layout
    // differs after the version.
    if (version > FORMAT_VERSION) {
        error = "made by a newer version of the game (format " + std::to_string(version) +
                ", this one reads up to " + std::to_string(FORMAT_VERSION) + ")";
        return false;
    }
    if (bytes.size() < 4) {
        error = "cut short";
        return false;
    }
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
    if (Crc32(bytes, bytes.size() - 4) != stored) {
        error = "cut short or damaged (its checksum does not match)";
        return false;
    }
    // Pulls the end in front of the checksum, so that no field can be read out of it.
    r.Limit(bytes.size() - 4);
    uint16_t map = 0, partCount = 0, pieceCount = 0;
    int32_t skin = 0;
    float finish = 0.0f, rate = 0.0f;
    uint32_t sampleCount = 0;
    bool ok =
        r.Get(map) && r.Get(skin) && r.Get(finish) && r.Get(rate) && r.Get(partCount) && r.Get(pieceCount);
    // Exact comparison works because Encode writes this same constant bit for bit. Another rate is
    // refused since At and duration() count in SAMPLE_RATE.
    if (ok && rate != SAMPLE_RATE) {
        error = "sampled at " + std::to_string(rate) + " Hz, not " + std::to_string(SAMPLE_RATE);
        return false;
    }
    for (uint16_t i = 0; ok && i < pieceCount; ++i) {
        uint16_t segment = 0, index = 0;
        ok = r.Get(segment) && r.Get(index);
        out.pieces.push_back({segment, index});
    }
    ok = ok && r.Get(sampleCount);
    // Each sample takes at least its parts and one byte per piece: a count beyond the bytes left is damage.
    const size_t least = static_cast<size_t>(partCount) * 6 + 2 + pieceCount;
    // Ten parts and three pieces make `least` 65, so with 6500 bytes left a count above 101 is
    // refused before a sample is read.
    if (ok && least > 0 && sampleCount > (bytes.size() - r.at()) / least + 1) ok = false;
    std::vector<PartPose> last(pieceCount);
    std::vector<bool> written(pieceCount, false);
    for (uint32_t s = 0; ok && s < sampleCount; ++s) {
        RideSample sample;
        PartPose first;
        for (uint16_t p = 0; ok && p < partCount; ++p) {
            PartPose part;
            int16_t a = 0;
            if (p == 0) {
                ok = r.Get(part.position.x) && r.Get(part.position.y) && r.Get(a);
                first = part;
            } else {
                int16_t dx = 0, dy = 0;
                ok = r.Get(dx) && r.Get(dy) && r.Get(a);
                part.position = first.position + Vec2{dx / 1000.0f, dy / 1000.0f};
            }
            part.angle = AngleOf(a);
            sample.parts.push_back(part);
        }
        for (uint16_t p = 0; ok && p < pieceCount; ++p) {
            uint8_t flag = 0;
            // Flag 1 reuses the last stored pose, so it is damage when the piece has not had a
            // flag 3 yet.
            ok = r.Get(flag) && (flag == 0 || flag == 3 || (flag == 1 && written[p]));
            if (ok && flag == 3) {
                int16_t a = 0;
                ok = r.Get(last[p].position.x) && r.Get(last[p].position.y) && r.Get(a);
                last[p].angle = AngleOf(a);
                written[p] = true;
            }
            sample.shown.push_back(flag != 0);
            // A hidden piece still takes its slot, which keeps the indices in line with
            // `out.pieces`.
            sample.pieces.push_back(flag != 0 ? last[p] : PartPose{});
        }
        // A sample broken off partway is not kept, and the loop ends with it.
        if (ok) out.samples.push_back(std::move(sample));
    }
    if (!ok) {
        error = "cut short or damaged";
        out = RideRecording{};
        return false;
    }
    // An expectedMap of 0 accepts a ride of any map.
    if (expectedMap > 0 && map != expectedMap) {
        error = "a ride of map " + std::to_string(map) + ", not of map " + std::to_string(expectedMap);
        out = RideRecording{};
        return false;
    }
    out.map = map;
    out.skin = skin;
    out.finishTime = finish;
    return true;
}

bool RideRecording::Save(const std::string& path, std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The result is not looked at here: without the directory the stream below cannot open, and
    // the check after the write reports that.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temporary = path + ".part";
    {
        // The stream lives in its own block so that the file is closed before the rename. A failed
        // write returns earlier still, leaving a recording already at `path` as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = Encode();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = path + ": could not be written";
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = path + ": could not be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool RideRecording::Load(const std::string& path, RideRecording& out, std::string& error, int expectedMap) {
    std::ifstream in(path, std::ios::binary);
    // Here `out` is left untouched, unlike after a failed Decode, which empties it.
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream bytes;
    // An empty file yields an empty string, which Decode turns down for its missing magic.
    bytes << in.rdbuf();
    std::string why;
    if (!Decode(bytes.str(), out, why, expectedMap)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace qv
