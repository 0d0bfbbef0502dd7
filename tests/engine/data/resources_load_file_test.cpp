// Templates read from files outside the data folder (the scenes under scenarios/), instancing data templates.
#include "data_fixture.h"

namespace qv::test {
namespace {

// Adds a second folder next to the data folder, so a test can tell a file opened by its own path
// from a template found by its resource path.
class LoadFileTest : public DataTest {
  protected:
    // A file beside the data folder, not in it.
    std::string Outside(const std::string& name, const std::string& text) {
        // The suffix is joined to the folder name itself: a root of /tmp/a gives /tmp/a_outside, a
        // sibling and not a subfolder.
        auto file = std::filesystem::path(root + "_outside") / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
    void TearDown() override {
        // The base class removes only root, so the sibling folder has to go here.
        std::filesystem::remove_all(root + "_outside");
        DataTest::TearDown();
    }
};

TEST_F(LoadFileTest, InstancesComeFromTheDataFolderAndTheFileIsCachedOnce) {
    Write("Props/Wheel",
          R"({"version": 1, "name": "Wheel", "components": [{"type": "TestWheel", "spokes": 5}]})");
    auto file = Outside("Segment.json", R"({"version": 1, "name": "Segment", "children": [
        {"template": "Props/Wheel", "name": "Front", "position": [2, 0]}]})");
    auto segment = resources.LoadFile(file);
    ASSERT_TRUE(segment) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(segment->file(), file);
    // Compares pointers: the second call must hand back the same template, not an equal one parsed
    // again.
    EXPECT_EQ(resources.LoadFile(file), segment);
    Object* built = segment->Instantiate(scene);
    ASSERT_TRUE(built);
    // TestWheel has 8 spokes by default, so 5 can only have come from Props/Wheel in the data
    // folder.
    EXPECT_EQ(built->FindChild("Front")->GetComponent<TestWheel>()->spokes, 5);
    // The nested template is cached under its own resource path, although only the outer file was
    // asked for.
    EXPECT_TRUE(resources.IsLoaded("Props/Wheel"));
}

TEST_F(LoadFileTest, AMissingFileOrABadInstanceIsReportedWithTheFileAndPlace) {
    DataError error;
    EXPECT_FALSE(resources.LoadFile(root + "_outside/none.json", &error));
    EXPECT_EQ(error.problem, "cannot read the file");
    auto file =
        Outside("Bad.json", R"({"version": 1, "name": "Bad", "children": [{"template": "Props/Nothing"}]})");
    // The same error object is passed again, so the checks below also show that the second failure
    // replaces the first.
    EXPECT_FALSE(resources.LoadFile(file, &error));
    EXPECT_EQ(error.file, file);
    EXPECT_EQ(error.place, "/children/0/template");
    // One logged error for each failed load, even though the caller also received it through the
    // pointer.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace qv::test
