// Shared by the template and resources tests: a few small reflected components and a fixture with an
// engine whose Resources read from a fresh temporary data folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace qv::test {

// What the probes saw, in order: "created:<object>", "started:<object>".
inline std::vector<std::string>& DataEvents() {
    // The list is a local static of an inline function, so every source file that includes this
    // header shares one list. It outlives a single test, which is why SetUp clears it.
    static std::vector<std::string> events;
    return events;
}

// Needed ahead of TestWheel because the two components hold references to each other.
struct TestMotor;

// Has one field of each kind the data tests read: number, integer, text, colour, list, object
// reference and component reference.
struct TestWheel : Component {
    float radius = 0.35f;
    int spokes = 8;
    std::string label;
    Color rim = Color::White();
    std::vector<float> gears;
    Ref<Object> axle;
    Ref<TestMotor> motor;
    static void Reflect(Fields<TestWheel>& f) {
        f.Field("radius", &TestWheel::radius, "m");
        f.Field("spokes", &TestWheel::spokes);
        f.Field("label", &TestWheel::label);
        f.Field("rim", &TestWheel::rim);
        f.Field("gears", &TestWheel::gears);
        f.Field("axle", &TestWheel::axle);
        f.Field("motor", &TestWheel::motor);
    }
};

struct TestMotor : Component {
    float torque = 100.0f;
    bool reverse = false;
    Ref<TestWheel> wheel;
    std::vector<Ref<Object>> mounts;
    static void Reflect(Fields<TestMotor>& f) {
        f.Field("torque", &TestMotor::torque, "N m");
        f.Field("reverse", &TestMotor::reverse);
        f.Field("wheel", &TestMotor::wheel);
        f.Field("mounts", &TestMotor::mounts);
    }
};

// Records its lifecycle, and what it could see when created.
struct TestProbe : Component {
    Ref<Object> target;
    static void Reflect(Fields<TestProbe>& f) { f.Field("target", &TestProbe::target); }
    void OnCreated() override {
        // An unset target is written as "-", so an event line has the same shape with or without
        // one.
        std::string seen = target ? target->name() : "-";
        Vec3 p = object().position();
        // The casts drop the fraction, so a probe at x 34, y 5 ends its line with "34,5" and not
        // with the six decimals of std::to_string on a float.
        DataEvents().push_back("created:" + object().name() + " target=" + seen + " at " +
                               std::to_string(static_cast<int>(p.x)) + "," +
                               std::to_string(static_cast<int>(p.y)));
    }
    void OnStarted() override { DataEvents().push_back("started:" + object().name()); }
};

// Runs before each DataTest, so in one process the same three names go into the one global
// registry repeatedly.
inline void RegisterTestDataComponents() {
    auto& registry = ComponentRegistry::Global();
    registry.Add<TestWheel>("TestWheel");
    registry.Add<TestMotor>("TestMotor");
    registry.Add<TestProbe>("TestProbe");
}

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestDataComponents();
        DataEvents().clear();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id with the suite and test names keeps apart the folders of tests that run
        // at the same time.
        root = (std::filesystem::temp_directory_path() / ("qv_data_" + std::to_string(::getpid()) + "_" +
                                                          info->test_suite_name() + "_" + info->name()))
                   .string();
        // A run that died before TearDown can have left a folder of this name, and its files would
        // answer loads that should fail.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        resources.SetDataRoot(root);
        // Many tests provoke errors on purpose; they are collected in errors and kept off the
        // console.
        Log::SetStderr(false);
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        std::filesystem::remove_all(root);
    }

    // Writes a data file: Write("Moto/moto 0", "{...}") makes <root>/Moto/moto 0.json.
    void Write(const std::string& path, const std::string& text) {
        // The extension is appended to the whole name, so a dot within the name would be kept.
        auto file = std::filesystem::path(root) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load reads it.
        std::ofstream(file) << text;
    }
    std::string FileOf(const std::string& path) const {
        return (std::filesystem::path(root) / path).string();
    }

    // Must stay the first of these members: scene and resources are initialised from it and refer
    // to what it provides.
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Resources& resources = Resources::Of(engine);
    std::string root;
    // Only lines logged at Error level land here, so a test can count the failures reported.
    std::vector<std::string> errors;
    int sink = 0;
};

}  // namespace qv::test
