// The device's analytics and attribution services: named events with typed parameters. The game plugs them
// into the engine as systems (Engine::GetSystem<AnalyticsService>(), GetSystem<AttributionService>()).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace qv {

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, std::string> value;
};

class AnalyticsService : public EngineSystem {
  public:
    // Whether the service can run on this device; false leaves analytics off for the run.
    virtual bool Available() const { return true; }
    virtual void EnableCollection() {}
    // Where the events go, for the log line that says so.
    virtual std::string Destination() const { return "the log"; }
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

class AttributionService : public EngineSystem {
  public:
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

// Writes every event to the engine's log as one line: "analytics: <name> {parameters as JSON}".
class LogAnalyticsService : public AnalyticsService {
  public:
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
};

// Writes every event to the engine's log as one line: "attribution: <name> {values as JSON}".
class LogAttributionService : public AttributionService {
  public:
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
};

class EventFile;

// The desktop's analytics: every event as one JSON line {"time", "session", "kind", "name", "parameters"}
// in a local file, written off the main thread. Nothing leaves the machine.
class FileAnalyticsService : public AnalyticsService {
  public:
    FileAnalyticsService(std::shared_ptr<EventFile> file, std::string sessionId);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    std::string Destination() const override;

  private:
    std::shared_ptr<EventFile> file_;
    std::string session_;
};

// Attribution events in the same file as the analytics, with "kind": "attribution".
class FileAttributionService : public AttributionService {
  public:
    FileAttributionService(std::shared_ptr<EventFile> file, std::string sessionId);
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;

  private:
    std::shared_ptr<EventFile> file_;
    std::string session_;
};

// One event line as the files keep it; `time` in milliseconds since 1970 (UTC).
std::string EventLine(int64_t unixMillis, const std::string& session, const std::string& kind,
                      const std::string& name, const nlohmann::ordered_json& parameters);
// A fresh random id for this run of the game (32 hexadecimal digits).
std::string NewSessionId();

// Puts both services into the engine, writing to `file` (empty: $XDG_STATE_HOME/quorvane/analytics.jsonl).
// With $QV_ANALYTICS=off there are none: the game then sends nothing anywhere.
void InstallAnalytics(Engine& engine, const std::string& file);

}  // namespace qv
