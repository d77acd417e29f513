/*
 * Fills the vertex and colour arrays of an atmosphere shell: a limb band and a disc cap, each a
 * grid of rows by azimuths, coloured by the scattering integral seen from a point on the z axis.
 * set_shell_angles must fill the theta fields first. calc_atmosphere_mesh_threadpool then copies
 * the parameters into kernel_params and deals the rows out to slices. It runs one callback per
 * slice, on the pool work from set_atmosphere_work or inline, and each callback claims the next
 * slice through an atomic counter. atmosphere_shell_arrays reads the result once the call returns.
 */
#include "surface/atmosphere_shell.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/thread_pool.h"
#include "scene/zoom_magnification.h"
#include "surface/atmospheric_scattering.h"
#include "surface/emission_map.h"

namespace {

constexpr int SHELL_SAMPLES = 14;
constexpr float ROW_STEP = 0.0625f;

struct slice_table {
    // Each callback takes the next slice number from counter; pairs holds each slice's first row
    // and row step.
    std::atomic<int32_t> counter{0};
    int32_t pairs[SHELL_MAX_SLICES][2] = {};
};

atmosphere_shell_params kernel_params;
atmosphere_shell_mesh shell_mesh;
slice_table slices_of_shell;
thread_pool_work* shell_work = nullptr;
std::array<std::array<float, 2>, SHELL_AZIMUTHS> azimuths;
std::once_flag azimuths_built;

void build_azimuths() {
    for (int a = 0; a < SHELL_AZIMUTHS; ++a) {
        const float phi = float(a % 64) * 2 * 3.1415926535f / 64;
        azimuths[size_t(a)] = {std::cos(phi), std::sin(phi)};
    }
}

// Returns the unit vector at polar angle theta from +z and at table azimuth a.
vector3<double> unit_at(double theta, int a) {
    const auto& cs = azimuths[size_t(a)];
    return {cs[0] * std::sin(theta), cs[1] * std::sin(theta), std::cos(theta)};
}

std::array<float, 4> shell_colour(const atmosphere_shell_params& p, const vector3<double>& target) {
    const vector3<double> c{0, 0, p.D}, sun{p.sun[0], p.sun[1], p.sun[2]};
    const vector3<double> to = target - c;
    const double len = to.norm();
    // A target at the viewpoint falls back to looking along +z.
    const vector3<double> dir = len > 1e-8 ? to * (1 / len) : vector3<double>{0, 0, 1};
    vector3<float> rgb =
        inline_calc_scattered_light_intensity(p.R, p.Ra, p.N, p.H, p.I, c, dir, sun, SHELL_SAMPLES);
    if (p.second_term) rgb = rgb + calc_emmap_scattering(c, dir, sun) * p.I;
    // Alpha is four times the brightest channel, capped at 1: a maximum of 0.1 gives 0.4.
    return {rgb.x, rgb.y, rgb.z, std::min(1.0f, 4 * std::max({rgb.x, rgb.y, rgb.z}))};
}

void calc_atmosphere_limb_band(int first, int step, atmosphere_shell_mesh& out) {
    const atmosphere_shell_params& p = kernel_params;
    for (int r = first; r < SHELL_ROWS; r += step) {
        // ROW_STEP is 1/16, so row r lies r/16 of the way from theta_bottom toward theta_top.
        const double theta = r * ROW_STEP * (p.theta_top - p.theta_bottom) + p.theta_bottom;
        // Only every stride-th azimuth is filled.
        for (int a = 0; a < SHELL_AZIMUTHS; a += p.stride) {
            const size_t n = size_t(r * SHELL_AZIMUTHS + a);
            const vector3<double> u = unit_at(theta, a);
            out.band_colours[n] = shell_colour(p, u * double(p.Ra));
            out.band_vertices[n] = {float(u.x * p.m), float(u.y * p.m), float(u.z * p.m)};
        }
    }
}

void calc_atmosphere_disc_cap(int first, int step, atmosphere_shell_mesh& out) {
    const atmosphere_shell_params& p = kernel_params;
    for (int r = first; r < SHELL_ROWS; r += step) {
        // The cap runs from the pole up to theta_h when inside, and up to theta_bottom otherwise.
        const double theta = r * ROW_STEP * (p.inside ? p.theta_h : p.theta_bottom);
        for (int a = 0; a < SHELL_AZIMUTHS; a += p.stride) {
            const size_t n = size_t(r * SHELL_AZIMUTHS + a);
            const vector3<double> u = unit_at(theta, a);
            out.cap_colours[n] = shell_colour(p, u * double(p.inside ? p.R : p.Ra));
            const float radius = p.inside ? p.s : p.m;
            out.cap_vertices[n] = {float(u.x * radius), float(u.y * radius), float(u.z * radius)};
        }
    }
}

void run_slice(int index) {
    if (index < 0 || index >= SHELL_MAX_SLICES) return;
    const int32_t first = slices_of_shell.pairs[index][0], step = slices_of_shell.pairs[index][1];
    // Slices beyond count have step 0 and do nothing.
    if (step <= 0) return;
    calc_atmosphere_limb_band(first, step, shell_mesh);
    calc_atmosphere_disc_cap(first, step, shell_mesh);
}

}  // namespace

void atmosphere_work_callback(void* context) {
    auto* table = static_cast<slice_table*>(context);
    if (table) run_slice(table->counter.fetch_add(1));
}

void* atmosphere_work_context() {
    return &slices_of_shell;
}

void set_atmosphere_work(thread_pool_work* work) {
    shell_work = work;
}

int shell_stride(float ratio) {
    if (ratio < 0.005f) return 0;
    int stride = 1;
    while (ratio < 0.125f) {
        stride *= 2;
        ratio *= 5;
    }
    return stride;
}

void set_shell_angles(atmosphere_shell_params& p) {
    // Clamping stops a ratio rounded just past 1 from giving NaN.
    auto acos_c = [](double x) { return std::acos(std::clamp(x, -1.0, 1.0)); };
    auto asin_c = [](double x) { return std::asin(std::clamp(x, -1.0, 1.0)); };
    if (p.inside) {
        p.theta_top = float(acos_c(p.R / p.Ra) + acos_c(p.R / p.D));
        p.theta_bottom = 0;
    } else {
        p.theta_top = float(acos_c(p.Ra / p.D));
        p.theta_bottom = float(asin_c(p.R / p.Ra) - asin_c(p.R / p.D));
    }
    p.theta_h = float(acos_c(p.R / p.D));
}

void calc_atmosphere_mesh_threadpool(const atmosphere_shell_params& p, int slices) {
    std::call_once(azimuths_built, build_azimuths);
    kernel_params = p;
    const int count = std::clamp(slices, 1, SHELL_MAX_SLICES);
    slices_of_shell.counter = 0;
    for (int i = 0; i < SHELL_MAX_SLICES; ++i) {
        // Example: count 3 and stride 2 give slices that start at rows 0, 2 and 4 and each step by
        // 6, so together they cover every second row once.
        slices_of_shell.pairs[i][0] = i < count ? i * p.stride : 0;
        slices_of_shell.pairs[i][1] = i < count ? count * p.stride : 0;
    }
    if (shell_work) {
        submit_thread_pool_work(shell_work, count);
        wait_thread_pool_work(shell_work);
        return;
    }
    // Without a pool the count callbacks run inline on this thread and take the slices in order.
    for (int i = 0; i < count; ++i) atmosphere_work_callback(&slices_of_shell);
}

const atmosphere_shell_mesh& atmosphere_shell_arrays() {
    return shell_mesh;
}
