// The mixer's content as data (data/audio/mixer.json): its groups, the parameters it exposes and its
// snapshots.
//
//   {
//     "version": 1,
//     "groups": [ {"name": "Master"},
//                 {"name": "Music", "parent": "Master", "level": 0},
//                 {"name": "Sound", "parent": "Master"} ],
//     "parameters": [ {"name": "MusicVolum", "group": "Music"} ],
//     "snapshots": [ {"name": "Pause", "levels": {"Music": -6, "Sound": -20}} ],
//     "startSnapshot": "Home"
//   }
//
// The first group is the root and has no parent; every other names a parent declared before it. Levels are
// dB in -80..20.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/reflection.h"

namespace qv {

struct MixerDescription {
    static constexpr int VERSION = 1;

    struct GroupDesc {
        std::string name;
        std::string parent;
        float level = 0.0f;
    };
    struct ParameterDesc {
        std::string name;
        std::string group;
    };

    std::vector<GroupDesc> groups;
    std::vector<ParameterDesc> parameters;
    std::vector<AudioSnapshot> snapshots;
    std::string startSnapshot;  // applied at once after configuring; empty for none

    // The standard layout the mixer starts with.
    static MixerDescription Standard();
    // Checks and reads a document; the first problem is reported in ctx with its place.
    static bool Parse(const Json& document, MixerDescription& out, ReadContext& ctx);
    // Reads a file; the error names the file, the place and the problem.
    static bool LoadFile(const std::string& path, MixerDescription& out, DataError& error);
};

}  // namespace qv
