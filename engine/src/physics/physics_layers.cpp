/*
 * Holds the layer names and the matrix of which layers collide, and reads both from JSON. Each
 * layer has a 32-bit mask with one bit per partner layer, and SetCollision writes both halves so
 * the matrix stays symmetric. FromJson checks a document and fills a fresh table, LoadFile adds
 * reading and error reporting, and LoadProject puts the result into one table shared by the
 * process. Project loads that table on first use.
 */
#include "engine/physics/physics_layers.h"

#include <filesystem>
#include <fstream>

#include "engine/data/json_text.h"
#include "engine/data/resources.h"
#include "engine/log.h"

namespace qv {

PhysicsLayers::PhysicsLayers() {
    masks_.fill(kAllLayers);
    names_[0] = "Default";
}

// The static empty string gives an out-of-range layer something that outlives the call to refer
// to.
const std::string& PhysicsLayers::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kPhysicsLayerCount ? names_[static_cast<size_t>(layer)] : none;
}

int PhysicsLayers::NameToLayer(const std::string& name) const {
    // Unused layers have empty names, so an empty search would otherwise match the first unused
    // slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kPhysicsLayerCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kPhysicsLayerCount) names_[static_cast<size_t>(layer)] = std::move(name);
}

// Unknown names add nothing to the mask. Names on layers 0 and 3 give 1 | 8 = 9.
uint32_t PhysicsLayers::GetMask(std::initializer_list<const char*> names) const {
    uint32_t mask = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

// Ignores the call if either layer is out of range, which also keeps the shifts valid. Turning off
// 1 against 3 clears bit 3 in the mask of layer 1 and bit 1 in the mask of layer 3.
void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return;
    if (collide) {
        masks_[static_cast<size_t>(a)] |= 1u << b;
        masks_[static_cast<size_t>(b)] |= 1u << a;
    } else {
        masks_[static_cast<size_t>(a)] &= ~(1u << b);
        masks_[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

// Stops at the first problem and returns nothing, so a caller never sees a half-filled table. Keys
// and indices are pushed on ctx before the value is checked and popped only once it is accepted,
// so a failure is raised with its place still on the path.
std::optional<PhysicsLayers> PhysicsLayers::FromJson(const Json& doc, ReadContext& ctx) {
    constexpr int kVersion = 1;
    if (!doc.is_object()) {
        ctx.Fail("expected an object with \"version\", \"layers\" and \"ignore\"");
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "version" && it.key() != "layers" && it.key() != "ignore") {
            ctx.PushKey(it.key());
            ctx.Fail("unknown key \"" + it.key() + "\" (expected version, layers, ignore)");
            return std::nullopt;
        }
    if (!doc.contains("version") || !doc["version"].is_number_integer()) {
        ctx.PushKey("version");
        ctx.Fail("expected an integer version");
        return std::nullopt;
    }
    if (int v = doc["version"].get<int>(); v > kVersion) {
        ctx.PushKey("version");
        ctx.Fail("version " + std::to_string(v) + " is newer than this build reads (" +
                 std::to_string(kVersion) + ")");
        return std::nullopt;
    }
    PhysicsLayers out;
    // Removes the constructor's "Default", so that names come from the document alone. Left in
    // place, it would make a "Default" listed at another index look like a duplicate.
    out.names_[0].clear();
    ctx.PushKey("layers");
    const Json* layers = doc.contains("layers") ? &doc["layers"] : nullptr;
    if (!layers || !layers->is_array() || layers->size() > kPhysicsLayerCount) {
        ctx.Fail("expected a list of at most 32 layer names");
        return std::nullopt;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        ctx.PushIndex(i);
        const Json& n = (*layers)[i];
        if (!n.is_string()) {
            ctx.Fail("expected a layer name (\"\" for an unused layer), found " + std::string(n.type_name()));
            return std::nullopt;
        }
        std::string name = n.get<std::string>();
        // Only earlier entries are in the table yet, so this finds repeats. Empty names may
        // repeat, as they mark unused layers.
        if (!name.empty() && out.NameToLayer(name) >= 0) {
            ctx.Fail("layer name \"" + name + "\" is used twice");
            return std::nullopt;
        }
        out.names_[i] = name;
        ctx.Pop();
    }
    ctx.Pop();
    if (doc.contains("ignore")) {
        ctx.PushKey("ignore");
        const Json& ignore = doc["ignore"];
        if (!ignore.is_array()) {
            ctx.Fail("expected a list of [layer, layer] pairs");
            return std::nullopt;
        }
        for (size_t i = 0; i < ignore.size(); ++i) {
            ctx.PushIndex(i);
            const Json& pair = ignore[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                ctx.Fail("expected a pair of layer names such as [\"Player\", \"Water\"]");
                return std::nullopt;
            }
            // First and last layer of each end, both inclusive. A name gives a range of one and
            // "*" gives all layers: with "Water" at index 4, ["*", "Water"] becomes 0 to
            // kPhysicsLayerCount - 1 against 4 to 4, so no layer collides with Water, not even
            // Water itself.
            int ends[2][2];
            for (int k = 0; k < 2; ++k) {
                std::string name = pair[static_cast<size_t>(k)].get<std::string>();
                if (name == "*") {
                    ends[k][0] = 0;
                    ends[k][1] = kPhysicsLayerCount - 1;
                    continue;
                }
                int l = out.NameToLayer(name);
                if (l < 0) {
                    ctx.PushIndex(static_cast<size_t>(k));
                    ctx.Fail("unknown layer \"" + name + "\" (not in \"layers\")");
                    return std::nullopt;
                }
                ends[k][0] = ends[k][1] = l;
            }
            for (int a = ends[0][0]; a <= ends[0][1]; ++a)
                for (int b = ends[1][0]; b <= ends[1][1]; ++b) out.SetCollision(a, b, false);
            ctx.Pop();
        }
        ctx.Pop();
    }
    return out;
}

// The error pointer may be null. Reading and parsing problems carry the place found by
// ReadJsonFile, while problems of content come from ctx.
std::optional<PhysicsLayers> PhysicsLayers::LoadFile(const std::string& path, DataError* error) {
    ReadContext ctx(path);
    auto fail = [&](const std::string& place, const std::string& problem) -> std::optional<PhysicsLayers> {
        if (error) *error = DataError{path, place, problem};
        return std::nullopt;
    };
    DataError parseError;
    std::optional<Json> doc = ReadJsonFile(path, parseError);
    if (!doc) return fail(parseError.place, parseError.problem);
    auto layers = FromJson(*doc, ctx);
    if (!layers) {
        if (error && ctx.error()) *error = *ctx.error();
        return std::nullopt;
    }
    return layers;
}

namespace {

struct ProjectTable {
    PhysicsLayers layers;
    bool loaded = false;
};

ProjectTable& TheProjectTable() {
    static ProjectTable table;
    return table;
}

}  // namespace

PhysicsLayers& PhysicsLayers::Project() {
    ProjectTable& table = TheProjectTable();
    if (!table.loaded) {
        DataError error;
        if (!LoadProject(Resources::DefaultDataRoot(), error)) {
            Log::Error("Physics layers: " + error.ToString() + "; every layer collides with every layer");
            // Marks the failed load as done, so the error is logged once and later calls return
            // the default table instead of trying the file again.
            table.loaded = true;
        }
    }
    return table.layers;
}

// Replaces the shared table only after the whole file was accepted; a failed load leaves the
// earlier table as it was.
bool PhysicsLayers::LoadProject(const std::string& dataRoot, DataError& error) {
    const std::string path = (std::filesystem::path(dataRoot) / "physics" / "layers.json").string();
    // With an error code the check does not throw; a path that cannot be examined is reported like
    // a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = DataError{path, "", "the layer collision table is missing; the game cannot run without it"};
        return false;
    }
    auto layers = LoadFile(path, &error);
    if (!layers) return false;
    ProjectTable& table = TheProjectTable();
    table.layers = *layers;
    table.loaded = true;
    return true;
}

}  // namespace qv
