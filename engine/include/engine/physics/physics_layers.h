// The 32 physics layers: their names and which pairs collide. A project-wide table is loaded from
// data/physics/layers.json; each world starts with a copy of it and code may change a world's copy.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflection.h"

namespace qv {

constexpr int kPhysicsLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsLayers {
  public:
    // Every layer collides with every layer; layer 0 is "Default", the others are unnamed.
    PhysicsLayers();

    const std::string& LayerToName(int layer) const;
    // -1 when no layer has this name.
    int NameToLayer(const std::string& name) const;
    void SetName(int layer, std::string name);
    // A mask of the named layers; unknown names are skipped.
    uint32_t GetMask(std::initializer_list<const char*> names) const;

    bool Collides(int a, int b) const { return (masks_[a & 31] >> (b & 31)) & 1u; }
    // Symmetric: a with b and b with a.
    void SetCollision(int a, int b, bool collide);
    // Layers that layer `a` collides with (bit n = layer n).
    uint32_t CollisionMask(int a) const { return masks_[a & 31]; }

    // Reads {"version": 1, "layers": [names by index, "" for unused], "ignore": [[a, b], ...]} where a and b
    // are layer names and "*" stands for every layer. Errors name the place in the document.
    static std::optional<PhysicsLayers> FromJson(const Json& document, ReadContext& ctx);
    // Reads a file; on failure returns nothing and fills `error` (file, place, problem).
    static std::optional<PhysicsLayers> LoadFile(const std::string& path, DataError* error = nullptr);

    // The project's table, which worlds copy when they are created: the one LoadProject read, else on first
    // use the one of the default data folder. Without any (a test with no data) every layer collides with
    // every layer, and the log says so.
    static PhysicsLayers& Project();
    // Reads <dataRoot>/physics/layers.json as the project's table. The file is required: without it maps
    // that keep layers apart cannot be ridden, so a missing or bad file fails (file, place, problem) and the
    // table is left as it was.
    static bool LoadProject(const std::string& dataRoot, DataError& error);

  private:
    std::array<std::string, kPhysicsLayerCount> names_;
    std::array<uint32_t, kPhysicsLayerCount> masks_;
};

}  // namespace qv
