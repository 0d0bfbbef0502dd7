/*
 * Reads remote configuration from a loopback server and from files, and checks which values are
 * taken and how failures are told apart. Two tests call ReadRemoteConfig directly and get the
 * result at once; the last goes through the engine system, whose result comes by callback while
 * frames run.
 */
#include "engine/services/remote_config_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/loopback_http_server.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

TEST(RemoteConfigTest, AnAddressIsReadAsDataWithItsFaultsReported) {
    struct Case {
        const char* what;
        std::string body;
        int status;
        std::chrono::milliseconds delay;
        bool ok;
        const char* error;  // part of the reason given
    };
    // The huge body is valid JSON after its padding, so only the size limit can reject it. The
    // slow server answers after 2.5 s, past the limit of 1 passed to the read. "imeout" lacks its
    // first letter to match either case.
    const Case cases[] = {
        {"valid", R"({"COIN_FREE": 700, "LEVEL_RATE": -3, "NAME": "x", "HALF": 1.5})", 200, 0ms, true, ""},
        {"malformed", R"({"COIN_FREE": 7)", 200, 0ms, false, "not JSON"},
        {"not an object", "[1, 2]", 200, 0ms, false, "not a JSON object"},
        {"huge", std::string(DesktopRemoteConfig::MAX_BYTES + 10, ' ') + "{}", 200, 0ms, false, "larger"},
        {"server error", "{}", 500, 0ms, false, ""},
        {"too slow", "{}", 200, 2500ms, false, "imeout"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server(c.body, c.status, c.delay);
        const RemoteFetch r = ReadRemoteConfig(server.Url(), 1);
        EXPECT_EQ(r.status == RemoteFetch::Status::Success, c.ok) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        if (c.ok) {
            // Whole numbers are kept, negative ones too. The text and the fraction are left out
            // and listed by name in sorted order, though NAME comes first in the body.
            EXPECT_EQ(r.values, (std::map<std::string, int64_t>{{"COIN_FREE", 700}, {"LEVEL_RATE", -3}}));
            EXPECT_EQ(r.ignored, (std::vector<std::string>{"HALF", "NAME"}));
        }
    }
}

TEST(RemoteConfigTest, AServerThatIsDownOrAMissingFileIsAFailureAndTheLogShowsNoToken) {
    std::string url;
    {
        // The server lives just long enough to yield a port that was free, so the read below meets
        // a refused connection.
        LoopbackHttpServer server("{}");
        url = server.Url("/config.json?token=s3cret");
    }  // closed: nothing listens on its port now
    const RemoteFetch down = ReadRemoteConfig(url, 1);
    EXPECT_EQ(down.status, RemoteFetch::Status::Failed);
    // The source is what gets shown, so it must not carry the token from the query.
    EXPECT_EQ(down.source.find("s3cret"), std::string::npos) << down.source;

    const RemoteFetch missing = ReadRemoteConfig("/nonexistent/quorvane/remote_config.json");
    EXPECT_EQ(missing.status, RemoteFetch::Status::Failed);
    EXPECT_EQ(ReadRemoteConfig("").status, RemoteFetch::Status::NoSource);
}

TEST(RemoteConfigTest, AFileIsReadAndTheResultArrivesInBeginFrame) {
    const auto file = std::filesystem::temp_directory_path() / ("qv_remote_" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // fetch.
    std::ofstream(file) << R"({"COIN_BONUS": 1500})";
    Engine engine;
    auto* remote = engine.AddSystem(std::make_unique<DesktopRemoteConfig>(file.string()));
    std::optional<RemoteFetch> got;
    remote->Fetch([&](const RemoteFetch& r) { got = r; });
    // Allows at least a second (200 rounds of 5 ms) and stops at the first result. Reading `got`
    // without a lock relies on the callback running inside RunFrames, on this thread.
    for (int i = 0; i < 200 && !got; ++i) {
        std::this_thread::sleep_for(5ms);
        engine.RunFrames(1);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->values.at("COIN_BONUS"), 1500);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace qv
