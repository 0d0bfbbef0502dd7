/*
 * Reads and writes ride scripts, one timed press or release per line. LoadFile() hands a file's
 * text to Parse(), which stops at the first bad line and otherwise returns the events sorted by
 * time. ToText() writes the same format, so its output can be parsed again. Failures come back as
 * an empty optional, with the reason in `error` if the caller passed one.
 */
#include "scenarios/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv {
namespace {

// Far beyond any ride (they stop after five minutes unless told otherwise), still exact as a double.
constexpr double MAX_SECONDS = 1e7;

bool ParseAction(const std::string& word, RideAction& out) {
    // Words must match exactly, so "Gas" is refused. These names and those in ActionName() have to
    // stay the same, or text from ToText() would no longer parse.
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
    // Captures `number` by reference, so the message carries the line being read at the time of
    // the failure, counted from 1.
    auto fail = [&](const std::string& problem) -> std::optional<InputScript> {
        if (error) *error = file + ":" + std::to_string(number) + ": " + problem;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Cuts from the # to the end of the line, so "1.5 gas press # go" still yields its three
        // words.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string time, action, state, extra;
        if (!(words >> time)) continue;  // blank or comment only
        if (!(words >> action >> state)) return fail("expected 'SECONDS ACTION press|release'");
        if (words >> extra) return fail("unexpected '" + extra + "' after '" + state + "'");
        RideEvent event;
        char* end = nullptr;
        event.seconds = std::strtod(time.c_str(), &end);
        // strtod stops at the first character it can't use, so "1.5s" is caught by the end
        // pointer. It also accepts "nan" and "inf", which the finite check refuses.
        if (end != time.c_str() + time.size() || !std::isfinite(event.seconds) || event.seconds < 0.0 ||
            event.seconds > MAX_SECONDS)
            return fail("'" + time + "' is not a time in seconds (a number from 0 to " +
                        std::to_string(static_cast<long>(MAX_SECONDS)) + ")");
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
    // Lines may come in any time order. The stable sort keeps events of equal time as written, so
    // a release followed by a press at 2 s stays in that order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const RideEvent& a, const RideEvent& b) { return a.seconds < b.seconds; });
    return script;
}

std::string InputScript::ToText(const std::string& header) const {
    std::string out;
    std::istringstream lines(header);
    // Each header line gets its own "# ", so Parse() skips them all; an empty header adds nothing.
    for (std::string line; std::getline(lines, line);) out += "# " + line + "\n";
    for (const RideEvent& e : events) {
        // The shortest text that reads back as exactly this time, however long it is.
        char seconds[32];
        // to_chars writes no terminating zero, so the text is appended up to `written.ptr`. The
        // shortest form of a double takes at most 24 characters, which fits the buffer.
        auto written = std::to_chars(seconds, seconds + sizeof seconds, e.seconds);
        out.append(seconds, written.ptr);
        out += std::string(" ") + ActionName(e.action) + (e.press ? " press\n" : " release\n");
    }
    return out;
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
