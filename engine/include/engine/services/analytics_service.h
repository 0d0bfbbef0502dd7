// The device's analytics and attribution services: named events with typed parameters. The game plugs them
// into the engine as systems (Engine::GetSystem<AnalyticsService>(), GetSystem<AttributionService>()).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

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

}  // namespace qv
