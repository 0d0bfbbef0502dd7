// `quorvane ride` and `quorvane play` run as a tool runs them: the real program as a child process, its
// temporary profiles, saved state and log kept in a folder of the test's own, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv {

struct RideRun {
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

class RideCommandFixture : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quorvane-ride-test-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "tmp");
        std::filesystem::create_directories(dir / "xdg");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs `quorvane ride ARGS` with its temporary files and its default profile kept inside `dir`.
    RideRun Ride(const std::string& args) { return Run("ride " + args); }

    // Runs `quorvane COMMAND_AND_ARGS` so, without a display.
    RideRun Run(const std::string& args) {
        const auto err = dir / "stderr.txt";
        const std::string command = "SDL_AUDIODRIVER=dummy TMPDIR=\"" + (dir / "tmp").string() +
                                    "\" XDG_DATA_HOME=\"" + (dir / "xdg").string() + "\" XDG_STATE_HOME=\"" +
                                    (dir / "xdg").string() + "\" DISPLAY= WAYLAND_DISPLAY= \"" + QV_APP_PATH +
                                    "\" " + args + " 2>\"" + err.string() + "\"";
        RideRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        run.err.assign(std::istreambuf_iterator<char>(in), {});
        return run;
    }
};

}  // namespace qv
