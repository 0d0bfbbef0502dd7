// The remote configuration: a set of named integers read from a JSON object, either a file in the user's
// configuration folder or an http(s) address. The read runs on a thread of its own; the result reaches the
// game on the main thread, in BeginFrame. What arrives is data only: its size is capped, it must parse as
// one JSON object, and only integer values are kept (the rest are named in the log and left out).
//
// Settings: $QV_REMOTE_CONFIG_URL names an address; without it, $XDG_CONFIG_HOME/quorvane/remote_config.json
// is read when it exists.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace qv {

struct RemoteFetch {
    enum class Status { Success, Failed, NoSource };
    Status status = Status::Failed;
    std::string source;  // the file or address read
    std::string error;   // why it failed
    int64_t fetchTimeMillis = 0;
    std::map<std::string, int64_t> values;
    std::vector<std::string> ignored;  // keys whose values are not integers
};

class RemoteConfigService : public EngineSystem {
  public:
    // Starts a read; `onDone` runs on the main thread once it has ended, however it ended.
    virtual void Fetch(std::function<void(const RemoteFetch&)> onDone) = 0;
};

class DesktopRemoteConfig : public RemoteConfigService {
  public:
    static constexpr size_t MAX_BYTES = 64 * 1024;
    static constexpr long TIMEOUT_SECONDS = 5;

    // `source`: an http:// or https:// address, a file path, or "" for none.
    explicit DesktopRemoteConfig(std::string source);
    ~DesktopRemoteConfig() override;

    void Fetch(std::function<void(const RemoteFetch&)> onDone) override;
    void BeginFrame(Engine& engine) override;

  private:
    std::string source_;
    std::thread worker_;
    std::mutex mutex_;
    std::optional<RemoteFetch> result_;
    std::function<void(const RemoteFetch&)> onDone_;
};

// Reads `body` as the configuration's JSON object.
RemoteFetch ParseRemoteValues(const std::string& body, const std::string& source);
// Reads the whole configuration from `source` (blocking), giving up on an address after `timeoutSeconds`.
RemoteFetch ReadRemoteConfig(const std::string& source,
                             long timeoutSeconds = DesktopRemoteConfig::TIMEOUT_SECONDS);

// Puts the desktop's remote configuration into the engine with the source the settings name.
void InstallRemoteConfig(Engine& engine);

}  // namespace qv
