#include <benchmark/benchmark.h>

#include "scene/view_commands.h"
#include "script/animations.h"
#include "script/value_commands.h"

namespace {

// Long enough never to finish during the run.
struct idle_animation : animation_base {
    idle_animation() { duration = 1e9f; }
};

// One main-loop pass over `range(0)` registered animations: idle ones (argument 1 = 0), or screen
// fades that each execute the fade-level command (argument 1 = 1).
void BM_step_animations(benchmark::State& state) {
    register_value_commands();
    register_view_commands();
    clear_animations();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        if (state.range(1) == 0) {
            add_animation(new idle_animation);
        } else {
            auto* fade = new animation_screen_fade;
            fade->init(1e9f, 1);
            add_animation(fade);
        }
    }
    step_animations();
    for (auto _ : state) step_animations();
    state.SetItemsProcessed(state.iterations() * count);
    clear_animations();
}
BENCHMARK(BM_step_animations)->Args({1000, 0})->Args({1000, 1});

}  // namespace
