#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/window.h"

// The message pump and the coalescing invalidate, per message. A hidden window makes the pump poll the
// display for events as the loops do; without a display the queue alone is measured.
namespace {

std::atomic<int> dispatched{0};

intptr_t counting_procedure(window_handle window, const message& m) {
    ++dispatched;
    return default_window_procedure(window, m);
}

window_handle bench_window() {
    static window_handle window =
        create_window({"Kovalu", window_kind::framed, {0, 0, 64, 64}, false, false}, &counting_procedure);
    return window;
}

void drain() {
    message m;
    while (peek_message(m)) dispatch_message(m);
}

void BM_post_peek_dispatch(benchmark::State& state) {
    const int batch = int(state.range(0));
    message m;
    m.window = bench_window();
    m.kind = message_kind::user;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) post_message(m);
        drain();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetLabel(m.window ? "polling the display" : "no display: queue only");
}
BENCHMARK(BM_post_peek_dispatch)->Arg(1)->Arg(64)->Arg(1024);

// An empty pass of a loop: tasks, display events, queues, quit and paint checks.
void BM_empty_peek(benchmark::State& state) {
    bench_window();
    message m;
    for (auto _ : state) benchmark::DoNotOptimize(peek_message(m));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_empty_peek);

// Many invalidates, one paint: the cost per invalidate.
void BM_invalidate_coalescing(benchmark::State& state) {
    window_handle window = bench_window();
    const int requests = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < requests; ++i) invalidate_window(window);
        drain();
    }
    state.SetItemsProcessed(state.iterations() * requests);
}
BENCHMARK(BM_invalidate_coalescing)->Arg(1)->Arg(100)->Arg(10000);

// Invalidates from four other threads while the main thread pumps.
void BM_invalidate_from_threads(benchmark::State& state) {
    window_handle window = bench_window();
    constexpr int threads = 4, per_thread = 2500;
    for (auto _ : state) {
        std::atomic<int> finished{0};
        std::vector<std::thread> requesters;
        for (int t = 0; t < threads; ++t)
            requesters.emplace_back([&] {
                for (int i = 0; i < per_thread; ++i) invalidate_window(window);
                ++finished;
            });
        while (finished < threads) drain();
        for (std::thread& requester : requesters) requester.join();
        drain();
    }
    state.SetItemsProcessed(state.iterations() * threads * per_thread);
}
BENCHMARK(BM_invalidate_from_threads)->UseRealTime();

}  // namespace
