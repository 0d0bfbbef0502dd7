// Resource paths: where content lives below the data root. A path is relative, uses "/" between parts and
// names a file without its extension ("Map/Map 3" is <data root>/Map/Map 3.json).
#pragma once

#include <optional>
#include <string>

namespace qv {

class ResourcePath {
  public:
    static constexpr const char* EXTENSION = ".json";

    // The path as the cache knows it: a trailing ".json" dropped, so "Moto/moto 0" and "Moto/moto 0.json"
    // are one resource.
    static std::string Normalize(const std::string& path);
    // Why the path is refused, or nothing when it is fine. Refused: empty, absolute, "\\", empty, "." or ".."
    // parts — nothing may reach outside the data root.
    static std::optional<std::string> Check(const std::string& path);
    // The file of a checked, normalized path below `root`.
    static std::string FileOf(const std::string& root, const std::string& path);
};

}  // namespace qv
