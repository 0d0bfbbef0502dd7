// The event hub's cost per publish: the ride publishes on a handful of channels every frame at most, so a
// publish must stay a short loop over its listeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/core/rx_manager.h"
#include "game/core/subject.h"

namespace {

// Publishing on a channel with n subscribers, each doing a trivial piece of work.
void BM_PublishInt(benchmark::State& state) {
    qv::Subject<int> channel;
    std::vector<qv::Disposable> handles;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(channel.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) {
        channel.Publish(++value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& h : handles) h.Dispose();
}
BENCHMARK(BM_PublishInt)->Arg(1)->Arg(10)->Arg(100);

// A pure signal on a hub channel, the commonest kind (playerDie, startMove...), with 10 listeners.
void BM_PublishSignalOnHub(benchmark::State& state) {
    std::vector<qv::Disposable> handles;
    long long count = 0;
    for (int i = 0; i < 10; ++i) handles.push_back(qv::RxManager::startMove.Subscribe([&count] { ++count; }));
    for (auto _ : state) {
        qv::RxManager::startMove.Publish(true);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * 10);
    for (auto& h : handles) h.Dispose();
}
BENCHMARK(BM_PublishSignalOnHub);

// A subscription made and disposed, as a screen does each time it is shown and hidden, with 10 others.
void BM_SubscribeDispose(benchmark::State& state) {
    qv::Subject<int> channel;
    std::vector<qv::Disposable> others;
    for (int i = 0; i < 10; ++i) others.push_back(channel.Subscribe([](int) {}));
    for (auto _ : state) {
        auto h = channel.Subscribe([](int) {});
        h.Dispose();
    }
    for (auto& h : others) h.Dispose();
}
BENCHMARK(BM_SubscribeDispose);

}  // namespace

BENCHMARK_MAIN();
