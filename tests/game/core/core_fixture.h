// A headless run of the game's Home scene with the log captured, for the core's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/game_components.h"

namespace qv {

// The constructor body runs after the members are built, so the engine and the Home scene already
// exist when the components are registered and the sink is added.
class CoreFixture : public ::testing::Test {
  protected:
    CoreFixture() {
        RegisterGameComponents(ComponentRegistry::Global());
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) lines.emplace_back(line);
        });
    }
    // The sink writes into this fixture, so it is removed before the members go; warnings logged
    // while the engine shuts down are not recorded.
    ~CoreFixture() override {
        Log::RemoveSink(sink);
        Log::SetStderr(true);
    }

    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
    int sink = 0;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    // Made from engine, so it must stay declared after it.
    Scene& home = engine->CreateScene("Home", true);
};

}  // namespace qv
