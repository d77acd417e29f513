#include "display/parallel_slices.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr size_t MAX_THREADS = 8;
// Below this many slices one thread does it all: on a busy machine a helper that is descheduled
// while it holds a slice costs more than a short pass saves.
constexpr size_t MIN_SLICES_FOR_THREADS = 4;

}  // namespace

void run_in_slices(size_t count, size_t slice, const std::function<void(size_t, size_t)>& work) {
    if (count == 0 || slice == 0) return;
    std::atomic<size_t> next{0};
    const auto run = [&] {
        for (size_t first = next.fetch_add(slice); first < count; first = next.fetch_add(slice))
            work(first, std::min(first + slice, count));
    };
    const size_t slices = (count + slice - 1) / slice;
    const size_t threads =
        slices < MIN_SLICES_FOR_THREADS
            ? 1
            : std::min({size_t(std::max(1u, std::thread::hardware_concurrency())), MAX_THREADS, slices});
    std::vector<std::thread> helpers;
    try {
        for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
    } catch (const std::system_error&) {
        // Fewer helpers: this thread takes what they would have.
    }
    run();
    for (std::thread& helper : helpers) helper.join();
}
