// Skeleton documents by resource path, loaded from the data root on first use and cached:
//
//   auto data = SkeletonLibrary::Of(engine).Load("CharacterAnimation/Anim 3/bike_00_SkeletonData");
//   if (data) graphic->SetSkeletonData(data);   // nullptr, logged, on a missing file or bad data
//
// Paths follow the templates' rules (relative, "/" between parts, no ".."; ".json" implied) and read from
// the same data root as Resources.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_data.h"

namespace qv {

class SkeletonLibrary : public EngineSystem {
  public:
    // Reads below `dataRoot`; empty follows the engine's Resources root at every load.
    explicit SkeletonLibrary(Engine& engine, std::string dataRoot = {});

    // The engine's library, added on first use.
    static SkeletonLibrary& Of(Engine& engine);

    // The cached document, or loads it now. On a bad path, missing file or bad data: nullptr, the error
    // logged and in `error`. Failures are not cached: a fixed file loads on the next try.
    std::shared_ptr<const SkeletonData> Load(const std::string& path, DataError* error = nullptr);
    bool IsLoaded(const std::string& path) const;
    size_t loadedCount() const { return cache_.size(); }
    // Drops the documents nothing else holds; returns how many went.
    size_t UnloadUnused();

  private:
    std::string Root() const;

    Engine& engine_;
    std::string root_;
    std::map<std::string, std::shared_ptr<const SkeletonData>> cache_;
};

}  // namespace qv
