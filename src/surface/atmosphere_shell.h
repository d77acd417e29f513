#pragma once
// The glowing air of a planet seen from space: a camera-facing shell of 17 rows by 65 azimuths (a
// limb band and a cap over the disc), every vertex coloured by single scattering along its camera
// ray. The rows are computed on the worker pool; the drawing stays on the main thread.
#include <array>
#include <cstdint>

#include "core/vector.h"

struct atmosphere;
struct thread_pool_work;

inline constexpr int SHELL_ROWS = 17;
inline constexpr int SHELL_AZIMUTHS = 65;
inline constexpr int SHELL_VERTICES = SHELL_ROWS * SHELL_AZIMUTHS;
inline constexpr int SHELL_MAX_SLICES = 128;

struct atmosphere_shell_params {
    bool inside = false;
    bool second_term = false;
    int32_t stride = 1;
    float R = 0, Ra = 0, H = 0, D = 0;  // metres, magnified
    float s = 0, m = 0;                 // ground and outer radius in eye units
    float N = 0, I = 0;
    float sun[3] = {0, 0, 1};  // unit, in the shell's frame
    float theta_h = 0, theta_top = 0, theta_bottom = 0;
};

struct atmosphere_shell_mesh {
    std::array<vector3<float>, SHELL_VERTICES> band_vertices{}, cap_vertices{};
    std::array<std::array<float, 4>, SHELL_VERTICES> band_colours{}, cap_colours{};
};

// The level-of-detail stride for an apparent ratio (outer radius over distance); 0: too small to draw.
int shell_stride(float ratio);
// The row angles of the band and cap for the camera at D from the centre.
void set_shell_angles(atmosphere_shell_params& p);
// Computes both passes of every row into the shell arrays in `slices` slices on the worker pool (on
// the calling thread without a pool), returning when all are done.
void calc_atmosphere_mesh_threadpool(const atmosphere_shell_params& p, int slices);
const atmosphere_shell_mesh& atmosphere_shell_arrays();
// The pool's work object bound to atmosphere_work_callback; null runs the slices on the caller.
void set_atmosphere_work(thread_pool_work* work);
// Draws the shell of the record's planet about the current model-view matrix (centre translated,
// ground radius as the scale); k the magnification of the record's radius.
void draw_atmosphere_shell(const atmosphere& record, float k, bool second_term);
// The sky shell as thread-pool work, and its context.
void atmosphere_work_callback(void* context);
void* atmosphere_work_context();
