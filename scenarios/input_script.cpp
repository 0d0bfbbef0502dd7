#include "scenarios/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv {
namespace {

bool ParseAction(const std::string& word, RideAction& out) {
    static const std::pair<const char*, RideAction> names[] = {{"gas", RideAction::Gas},
                                                               {"brake", RideAction::Brake},
                                                               {"lean_back", RideAction::LeanBack},
                                                               {"lean_forward", RideAction::LeanForward}};
    for (auto& [name, action] : names)
        if (word == name) {
            out = action;
            return true;
        }
    return false;
}

}  // namespace

const char* InputScript::ActionName(RideAction action) {
    switch (action) {
        case RideAction::Gas:
            return "gas";
        case RideAction::Brake:
            return "brake";
        case RideAction::LeanBack:
            return "lean_back";
        case RideAction::LeanForward:
            return "lean_forward";
    }
    return "?";
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file,
                                              std::string* error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& problem) -> std::optional<InputScript> {
        if (error) *error = file + ":" + std::to_string(number) + ": " + problem;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string time, action, state, extra;
        if (!(words >> time)) continue;  // blank or comment only
        if (!(words >> action >> state)) return fail("expected 'SECONDS ACTION press|release'");
        if (words >> extra) return fail("unexpected '" + extra + "' after '" + state + "'");
        RideEvent event;
        char* end = nullptr;
        event.seconds = std::strtof(time.c_str(), &end);
        if (end != time.c_str() + time.size() || !std::isfinite(event.seconds) || event.seconds < 0.0f)
            return fail("'" + time + "' is not a time in seconds (a number, 0 or more)");
        if (!ParseAction(action, event.action))
            return fail("unknown action '" + action + "' (gas, brake, lean_back, lean_forward)");
        if (state == "press")
            event.press = true;
        else if (state == "release")
            event.press = false;
        else
            return fail("expected press or release, found '" + state + "'");
        script.events.push_back(event);
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const RideEvent& a, const RideEvent& b) { return a.seconds < b.seconds; });
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

}  // namespace qv
