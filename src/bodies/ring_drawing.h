#pragma once
// Rings drawn without shaders: a brightness per vertex from a single-scattering law of a thin
// particle layer, vertices in the body's shadow at the ambient level, and the quads that the shadow
// edge crosses split along it. Main thread, context current, inside the frame.
#include <array>

#include "core/matrix3.h"
#include "core/vector.h"

struct particle_ring;
struct kvl_draw_struct;

// The law's phase factor for angle `a` (radians).
double ring_phase_factor(double a);
// 40 H of the law: mu0, mu the cosines of the light and the view against the ring normal (0 .. 1);
// opposite_sides when the Sun and the viewer are on opposite sides of the ring plane. The removable
// singularities take their limits (mu = mu0 on one side: exp(-1/mu) / mu^2; mu = mu0 = 0: 0).
double ring_brightness(double mu, double mu0, bool opposite_sides, double phase_factor);

// The viewing geometry of one ring draw; vectors in world axes, lengths in units of the body distance.
struct ring_view {
    vector3<double> dir;    // camera to body centre, unit
    double ratio = 0;       // body radius / camera distance
    matrix3<double> mpw;    // body frame to world
    vector3<double> light;  // direction the light travels
    bool half = false;      // draw only one half (planetarium passes)
    bool near = true;       // that half: the quads nearer than the body centre
    std::array<float, 3> color{1, 1, 1};
};

struct body_shading;
// The ring view of a body's drawing values: one half (the near or far one) or the whole ring.
ring_view ring_view_of(const body_shading& body, bool half, bool near);

// Shared scratch brightness, rewritten by every fixed-function ring draw.
extern std::array<float, 30 * 181> ring_brightness_table;
void compute_ring_brightness(const particle_ring& ring, const ring_view& view);

// A point of a quad: position in the ring plane, texture s, brightness and shadow value.
struct ring_point {
    vector3<float> position;
    float s = 0, brightness = 0, shadow = 0;
};
struct split_quad {
    int mask = 0;
    ring_point points[6];
    int strip_a[5]{}, strip_b[5]{};  // indices into points; strip A is on corner 0's side
    int count_a = 0, count_b = 0;
};
// Corners in the order (k, j), (k + 1, j), (k, j + 1), (k + 1, j + 1). Edges (0,1), (0,2), (1,3),
// (2,3) are mask bits 1, 2, 4, 8; a crossing at t = -s0 / (s1 - s0). Other masks give no strips.
split_quad split_ring_quad(const ring_point corners[4]);

void draw_ring_fixed_function(const particle_ring& ring, const kvl_draw_struct& context,
                              const ring_view& view);
void draw_ring_split_quad(const particle_ring& ring, int k, int j, const ring_view& view, float ambient);
// One strip through the listed vertices; colour sRGB(colour x c), c the ambient level when unlit,
// else brightness + ambient; texture coordinate (s, 0).
void draw_ring_strip(const vector3<float>* vertices, const float* tex_coords, const float* brightness,
                     const int* indices, int count, bool unlit, const std::array<float, 3>& color);
