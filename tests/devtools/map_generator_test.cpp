// The maps under data/ are the generator's: a hand edit of a segment, or a generator change whose maps were
// not written and ridden again, shows up here with the generator's own list of what differs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(MapGeneratorTest, TheMapsAreWhatTheGeneratorWrites) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const std::string data = QV_TEST_DATA_DIR;
    const std::string command =
        "python3 '" + data + "/../devtools/mapgen/generate.py' --check --data '" + data + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int raw = pclose(pipe);
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_EQ(status, 0) << command << "\n" << out;
}

}  // namespace
