// A ride's inputs as text, one event a line: ride seconds, an action (gas, brake, lean_back, lean_forward)
// and press or release, with # comments:
//
//   0.0 gas press     # full throttle from the start
//   2.5 lean_back press
//
// Shared by the `ride` command, tests, benchmarks and the autopilot's recordings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

enum class RideAction { Gas, Brake, LeanBack, LeanForward };

struct RideEvent {
    float seconds = 0.0f;
    RideAction action = RideAction::Gas;
    bool press = true;
};

class InputScript {
  public:
    std::vector<RideEvent> events;  // in time order (a stable sort keeps same-time lines in file order)

    // Parses the text; on an error returns nothing and sets `error` to "FILE:LINE: problem".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& file = "inputs",
                                            std::string* error = nullptr);
    static std::optional<InputScript> LoadFile(const std::string& path, std::string* error = nullptr);

    static const char* ActionName(RideAction action);
};

}  // namespace qv
