// The remote values served by a server of the test's own on 127.0.0.1, fetched at start and applied to the
// tunables on the main thread.
#include "engine/services/loopback_http_server.h"
#include "engine/services/remote_config_service.h"
#include "game/ride_fixture.h"

namespace qv {
namespace {

class RemoteValuesTest : public RideFixture {
  protected:
    void StartWith(const std::string& source) {
        engine->AddSystem(std::make_unique<DesktopRemoteConfig>(source));
        BuildHome();
        // Waits for either outcome of the fetch, at most 400 rounds of 5 ms, about 2 s. The sleep
        // gives the server real time to answer and the frame lets the engine take the result in.
        // Running out of rounds is no failure here; the checks that follow notice it.
        for (int i = 0; i < 400 && !Logged("Fetch completed successfully!") && !Logged("Fetch encountered");
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine->RunFrames(1);
        }
    }
};

TEST_F(RemoteValuesTest, AServerThatDefinesOnlyTwoKeysSetsThoseTwo) {
    // Three keys are sent but only two are taken: 0 is refused, so that tunable stays at 2, and
    // TIME_FREE_SPIN, which is not in the answer, stays at 12.
    LoopbackHttpServer server(R"({"COIN_FREE": 650, "COIN_BONUS": 1200, "LEVEL_START_HOME": 0})");
    StartWith(server.Url());
    EXPECT_TRUE(Logged("start Init RemoteConfig"));
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(GameplayManager::COIN_FREE, 650);
    EXPECT_EQ(GameplayManager::COIN_BONUS, 1200);
    EXPECT_EQ(GameplayManager::LEVEL_START_HOME, 2) << "0 is below the first map";
    EXPECT_EQ(GameplayManager::TIME_FREE_SPIN, 12);
}

TEST_F(RemoteValuesTest, AnAnswerThatDoesNotParseKeepsEveryTunable) {
    // Cut off after the comma. The 650 could be read, yet it must not be applied: COIN_FREE stays
    // at 500.
    LoopbackHttpServer server(R"({"COIN_FREE": 650,)");
    StartWith(server.Url());
    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
    EXPECT_EQ(GameplayManager::COIN_FREE, 500);
}

}  // namespace
}  // namespace qv
