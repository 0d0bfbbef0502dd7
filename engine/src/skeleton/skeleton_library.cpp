/*
 * Loads skeleton files by path and shares one parsed copy per normalized path. Load looks in the
 * cache first, then checks the path, reads the file and parses it, and stores the result if that
 * worked. UnloadUnused drops entries that nobody outside the cache still holds, so a later Load
 * reads them from disk again.
 */
#include "engine/skeleton/skeleton_library.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/resource_path.h"
#include "engine/data/resources.h"
#include "engine/log.h"

namespace qv {

SkeletonLibrary::SkeletonLibrary(Engine& engine, std::string dataRoot)
    : engine_(engine), root_(std::move(dataRoot)) {}

SkeletonLibrary& SkeletonLibrary::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<SkeletonLibrary>()) return *existing;
    return *engine.AddSystem(std::make_unique<SkeletonLibrary>(engine));
}

std::string SkeletonLibrary::Root() const {
    return root_.empty() ? Resources::Of(engine_).dataRoot() : root_;
}

bool SkeletonLibrary::IsLoaded(const std::string& path) const {
    return cache_.count(ResourcePath::Normalize(path)) > 0;
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Load(const std::string& path, DataError* error) {
    const std::string p = ResourcePath::Normalize(path);
    if (auto it = cache_.find(p); it != cache_.end()) return it->second;

    DataError failure;
    std::shared_ptr<const SkeletonData> data;
    if (auto refused = ResourcePath::Check(p)) {
        failure = DataError{path, "", "refused skeleton path: " + *refused};
    } else {
        const std::string file = ResourcePath::FileOf(Root(), p);
        std::error_code ec;
        std::ifstream in(file, std::ios::binary);
        // A directory can open as a stream on some platforms, hence the file type test; the
        // overload with ec returns false on failure instead of throwing.
        if (!std::filesystem::is_regular_file(file, ec) || !in) {
            failure = DataError{file, "", "no skeleton '" + p + "' (no such file)"};
        } else {
            std::stringstream text;
            text << in.rdbuf();
            data = SkeletonData::FromText(text.str(), file, failure);
        }
    }
    if (!data) {
        Log::Error(failure.ToString());
        if (error) *error = failure;
        return nullptr;
    }
    // Failures are not cached: the next Load of that path tries the disk, and logs, again.
    cache_[p] = data;
    return data;
}

size_t SkeletonLibrary::UnloadUnused() {
    size_t gone = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 is the cache's own reference. Erasing already yields the next iterator, so
        // only the other branch advances.
        if (it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++gone;
        } else {
            ++it;
        }
    }
    return gone;
}

}  // namespace qv
