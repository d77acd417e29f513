#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/ui_strings.h"

namespace {

// A table of `count` menu-like keys, then lookups cycling through them and through as many keys
// that are absent (which return the key itself): the per-frame cost of the labels and menu texts.
void BM_ui_text(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<std::string> items;
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("MENU_ITEM_" + std::to_string(i));
        items.push_back(keys.back() + ": Menu item number " + std::to_string(i));
        keys.push_back("ABSENT_KEY_" + std::to_string(i));
    }
    replace_ui_string_table(string_table_of_items(items));
    size_t next = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes += ui_text(keys[next]).size();
        if (++next == keys.size()) next = 0;
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations());
    clear_ui_strings();
}
BENCHMARK(BM_ui_text)->Arg(100)->Arg(10000);

}  // namespace
