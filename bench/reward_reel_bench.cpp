// The reward reel: what building one in the background costs the main thread (the frames in which its
// documents complete and its preview ride is put together, waiting excluded), the time from the tap on a
// video button to the first drawn frame of the reel, and what one frame of the preview ride costs while the
// reel plays, in the real Home scene headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/core/gameplay_manager.h"
#include "game/screens/reward_reel_screen.h"
#include "game/services/ads_manager.h"
#include "game/services/reel_ride.h"
#include "game/services/reward_reel.h"
#include "scenarios/home_game.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

struct Game {
    Game() {
        Log::SetMinimumLevel(LogLevel::Error);
        std::string error;
        if (!game.Start(error)) std::abort();
        reel = game.home().FindComponent<RewardReelScreen>(true);
        WaitReady();
    }
    void WaitReady() {
        for (int i = 0; i < 400 && !AdsManager::Instance()->IsRewardedAdReady(); ++i) game.Frame();
    }
    HomeGame game{HomeGameOptions{}};
    RewardReelScreen* reel = nullptr;
};

void BM_ReelBuildMainThreadCost(benchmark::State& state) {
    Game g;
    Engine& engine = g.game.engine();
    auto& resources = Resources::Of(engine);
    for (auto _ : state) {
        resources.SetDataRoot(resources.dataRoot());  // nothing cached: the documents are read again
        RewardReel reel(engine, RewardReelOptions{});
        reel.Load("reel");
        double mainThread = 0.0;
        while (!reel.IsReady({}) && reel.loading()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the loading thread works
            const auto start = Clock::now();
            engine.Frame(1.0f / 40.0f);
            mainThread += std::chrono::duration<double>(Clock::now() - start).count();
        }
        state.SetIterationTime(mainThread);
    }
}
BENCHMARK(BM_ReelBuildMainThreadCost)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TapToFirstReelFrame(benchmark::State& state) {
    Game g;
    g.game.SetDrawing(true);
    for (auto _ : state) {
        GameplayManager::Instance()->ShowVideoReward([] {}, GameplayManager::RewardFor::AddCoin);
        g.game.engine().Frame(1.0f / 40.0f);  // the frame that draws the reel
        state.PauseTiming();
        if (!g.reel->playing()) state.SkipWithError("the reel did not come up");
        g.reel->OnClickClose();
        g.WaitReady();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapToFirstReelFrame)->Unit(benchmark::kMillisecond);

// One frame of the preview ride, as the reel screen advances it (the autopilot's look and the ride's own
// fixed steps, both physics worlds); the ride is built again once it has run a reel's length.
void BM_ReelRideFrame(benchmark::State& state) {
    Game g;
    Engine& engine = g.game.engine();
    const int frames = static_cast<int>(RewardReelOptions::DEFAULT_SECONDS * 40.0f);
    int ridden = 0;
    for (auto _ : state) {
        RewardReel* service = engine.GetSystem<RewardReel>();
        if (!service || !service->ride()) {
            state.SkipWithError("no preview ride was built");
            break;
        }
        service->ride()->Advance(1.0f / 40.0f);
        if (++ridden == frames) {
            state.PauseTiming();
            ridden = 0;
            GameplayManager::Instance()->ShowVideoReward([] {}, GameplayManager::RewardFor::AddCoin);
            g.reel->OnClickClose();
            g.WaitReady();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ReelRideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
