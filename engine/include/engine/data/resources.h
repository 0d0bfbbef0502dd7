// Content loaded by path from the data root: templates (maps, segments, bikes, backgrounds...) and scene
// documents. Blocking or in the background, cached so that a path is parsed once, and released when nothing
// holds it any more.
//
//   auto bike = Resources::Of(engine).Load("Moto/moto 0");      // nullptr, logged, on bad data
//   if (bike) bike->Instantiate(scene, startPosition, {});
//
// Background loads read and parse on a loading thread; BeginFrame completes them on the main thread in the
// frame after they were asked for (waiting for the thread if it is behind), so a replay sees its segments
// appear on the same frame every time.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/template.h"
#include "engine/data/template_request.h"
#include "engine/engine.h"

namespace qv {

struct ParsedDocument;

class Resources : public EngineSystem {
  public:
    // Environment variable that overrides the compiled-in data root.
    static constexpr const char* DATA_DIR_VARIABLE = "QV_DATA_DIR";

    explicit Resources(std::string dataRoot = DefaultDataRoot());
    ~Resources() override;
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // $QV_DATA_DIR when set, else the data folder the game was built with.
    static std::string DefaultDataRoot();
    // The engine's Resources, added with the default root on first use.
    static Resources& Of(Engine& engine);

    const std::string& dataRoot() const { return root_; }
    // Changes where content comes from; the cache is emptied (templates still held elsewhere stay valid).
    void SetDataRoot(std::string root);

    // Whether a template file exists for this path (for content that may legitimately be absent, such as
    // the segment after a map's last checkpoint).
    bool Exists(const std::string& path) const;

    // Loads now, or returns the cached template. On bad data: nullptr, the error logged and in `error`.
    std::shared_ptr<const Template> Load(const std::string& path, DataError* error = nullptr);
    // Loads a template from a file outside the data folder (the scenes under scenarios/, a tool's input);
    // the templates it instances come from the data folder as usual. Cached by the file's absolute name.
    // On bad data: nullptr, the error logged and in `error`.
    std::shared_ptr<const Template> LoadFile(const std::string& file, DataError* error = nullptr);
    // Loads in the background; see TemplateRequest. `onDone` runs on the main thread in BeginFrame.
    std::shared_ptr<TemplateRequest> LoadAsync(const std::string& path,
                                               TemplateRequest::Callback onDone = {});

    // Reads and parses these documents on the loading thread, with the templates they instance and the
    // content their components name (ComponentRegistry::AddContentField), so that blocking loads of them
    // later only link and build. Bad data is reported by the load that meets it, as ever. For the start: the
    // Home scene is parsed while the window and its renderer are made.
    void ParseAhead(const std::vector<std::string>& paths);

    // Builds every root of a scene document (e.g. "Home") into `scene`. False, logged, on bad data; nothing
    // is added then.
    bool LoadSceneDocument(Scene& scene, const std::string& path, DataError* error = nullptr);
    // The file of the scene document whose roots are being built, or empty: components that load more
    // content when they are created name it when that content is bad.
    const std::string& sceneFileBeingBuilt() const { return sceneFileBeingBuilt_; }

    // Puts a template another engine's Resources loaded into this cache, so that a second engine built from
    // the same content (the reward reel's preview ride) does not read and parse it again.
    void Share(const std::string& path, std::shared_ptr<const Template> loaded);

    bool IsLoaded(const std::string& path) const;
    size_t loadedCount() const { return cache_.size(); }
    // Drops every cached template that nothing else holds (a template held by another one stays while that
    // one does). Returns how many went. The game calls it after each map load.
    size_t UnloadUnused();

    // Background loads still to complete.
    size_t pendingCount() const { return jobs_.size(); }
    // Completes every background load now, waiting for the loading thread (tools, tests, shutdown).
    void FinishPending();

    void BeginFrame(Engine& engine) override;

  private:
    struct Job;

    std::shared_ptr<const Template> LoadKind(const std::string& path, DocumentKind kind, DataError* error);
    std::shared_ptr<const Template> Link(const std::string& path, DocumentKind kind,
                                         std::map<std::string, ParsedDocument>& docs,
                                         std::vector<std::string>& stack, DataError& error);
    std::shared_ptr<const Template> Cached(const std::string& path) const;
    std::set<std::string> CachedPaths() const;
    void Complete(Job& job);
    void CompleteUpTo(size_t count);
    void TakeParsedAhead(const std::string& path, std::map<std::string, ParsedDocument>& docs);
    void StartWorker();
    void WorkerLoop();

    std::string root_;
    std::map<std::string, std::shared_ptr<const Template>> cache_;
    std::deque<std::shared_ptr<Job>> jobs_;  // in the order asked for; main thread only
    // Parses asked for ahead of their loads, and what they gave that no load has taken yet (main thread).
    std::vector<std::shared_ptr<Job>> ahead_;
    std::map<std::string, ParsedDocument> parsedAhead_;

    // Shared with the loading thread.
    std::mutex mutex_;
    std::condition_variable wake_;   // work for the thread, or time to stop
    std::condition_variable ready_;  // a job was parsed
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread worker_;
    std::string sceneFileBeingBuilt_;
};

}  // namespace qv
