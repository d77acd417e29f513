// One frame of the air: the sky dome from the ground (961 rays of 22 samples) and the shell seen from
// space at stride 1 (2,210 rays of 14 samples), the shell on the worker pool and on one thread.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/thread_pool.h"
#include "surface/atmosphere_shell.h"
#include "surface/sky_from_ground.h"

namespace {

void BM_SkyDome(benchmark::State& state) {
    sky_params p;
    p.R = 6378136.6, p.H = 8000, p.N = 2.69e25, p.Ra = p.R + 20 * p.H, p.I = 20;
    p.observer = {0, 0, p.R};
    p.sun = vector3<double>{1, 0, 1}.normalized();
    for (auto _ : state) {
        float sum = 0;
        for (int a = 0; a < SKY_MESH; ++a)
            for (int b = 0; b < SKY_MESH; ++b) sum += sky_linear_color(p, hemisphere_direction(a, b), 1).z;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SkyDome)->Unit(benchmark::kMillisecond);

atmosphere_shell_params earth_from_three_radii() {
    atmosphere_shell_params p;
    p.R = 6378136.6f, p.H = 8000, p.Ra = p.R + 6 * p.H, p.D = 3 * p.R;
    p.s = 1, p.m = 1 + 6 * p.H / p.R, p.N = 2.69e25f, p.I = 6;
    p.sun[0] = 0.8f, p.sun[2] = 0.6f;
    set_shell_angles(p);
    return p;
}

void BM_ShellOneThread(benchmark::State& state) {
    const atmosphere_shell_params p = earth_from_three_radii();
    set_atmosphere_work(nullptr);
    for (auto _ : state) calc_atmosphere_mesh_threadpool(p, 1);
}
BENCHMARK(BM_ShellOneThread)->Unit(benchmark::kMillisecond);

void BM_ShellPool(benchmark::State& state) {
    const atmosphere_shell_params p = earth_from_three_radii();
    thread_pool_work* work = create_thread_pool_work(atmosphere_work_callback, atmosphere_work_context());
    set_atmosphere_work(work);
    for (auto _ : state) calc_atmosphere_mesh_threadpool(p, thread_pool_size());
    set_atmosphere_work(nullptr);
    close_thread_pool_work(work);
}
BENCHMARK(BM_ShellPool)->Unit(benchmark::kMillisecond);

}  // namespace
