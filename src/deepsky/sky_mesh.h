#pragma once
// The stages of the Milky Way seen from inside, each a pure function: whether and how strongly it is
// drawn, how many samples and model stars, the projection of the sample cloud into the view plane,
// the border grid, and the observer in the galaxy-model frame. Distances in parsecs.
#include <vector>

#include "core/vector.h"
#include "gfx/camera_types.h"

inline constexpr int SKY_BORDER_SMALL = 9;
inline constexpr int SKY_BORDER_LARGE = 30;

// The band's weight for an observer `s` from the scene origin and `d` from the galactic centre; 0
// when nothing is drawn.
double sky_visibility_weight(double s, double d);
// Samples used out of n_max; `distant` is set when the galaxy is small enough to need no border.
int sky_sample_count(int n_max, double d, bool& distant);

struct sky_star_budget {
    double point_size = 0;  // A
    double fade = 1;        // f
    int stars = 0;          // S
};
sky_star_budget galaxy_star_budget(double pixel_size, double d, int star_num);

// The eye-space plane points (at distance h) of the samples inside the frustum; `mv` is the column-
// major model-view matrix applied to sample - eye.
void project_sky_samples(const double mv[16], const vector3<double>& eye, const vector3<float>* samples,
                         int n, const frustum& f, double h, std::vector<vector2<float>>& out);
// 0 for a distant view, else 30 when fewer than n_max - 900 samples remain, else 9.
int sky_border_grid_size(int remaining, int n_max, bool distant);
void append_sky_border_grid(const frustum& f, double h, int g, std::vector<vector2<float>>& out);
// The scene point the model-view maps to the eye, in the galaxy-model frame.
vector3<float> sky_observer_in_model_frame(const double mv[16], const vector3<double>& eye);
// Galactic unit directions of eye-space plane points at distance h.
void sky_plane_directions(const double mv[16], const vector2<float>* points, int n, double h,
                          std::vector<vector3<float>>& out);
// The cloud of n sample points (scene frame) from the mixture with weights a, b, c of the disc,
// the bulge shell and the halo shell, drawn from a generator of its own seeded with 1234.
void generate_sky_samples(float a, float b, float c, int n, std::vector<vector3<float>>& out);
int compare_plane_x(const vector2<float>& a, const vector2<float>& b);
// Plane points sorted by x with exact duplicates dropped.
void sort_plane_points(std::vector<vector2<float>>& points);
