// The test segments of scenarios/objects_b ridden headless. Segments instance the game's object templates,
// so they are read from a data folder that holds the game's data and, under "Segments", the segments: a
// temporary folder of links to both.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/data/resources.h"
#include "engine/data/template.h"
#include "trap_fixture.h"

namespace qv::test {

class SegmentFixture : public TrapFixture {
  protected:
    SegmentFixture() {
        namespace fs = std::filesystem;
        const fs::path data = QV_TEST_DATA_DIR;
        root = fs::temp_directory_path() / ("qv-segments-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const auto& entry : fs::directory_iterator(data))
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        fs::create_directory_symlink(data.parent_path() / "scenarios" / "objects_b", root / "Segments");
        resources = &Resources::Of(*engine);
        resources->SetDataRoot(root.string());
    }
    ~SegmentFixture() override { std::filesystem::remove_all(root); }

    // Builds a segment into the Home scene; fails the test on bad data.
    Object* Segment(const std::string& name) {
        DataError error;
        auto segment = resources->Load("Segments/" + name, &error);
        EXPECT_TRUE(segment) << error.ToString();
        return segment ? segment->Instantiate(home) : nullptr;
    }

    std::filesystem::path root;
    Resources* resources = nullptr;
};

}  // namespace qv::test
