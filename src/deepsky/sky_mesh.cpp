/*
 * Holds the helpers for drawing the Milky Way from inside. They weigh its visibility and budget
 * samples and stars from the observer's distances, and build a seeded cloud of sample points in
 * the scene frame. project_sky_samples keeps the samples inside the frustum as points on an
 * eye-space plane at distance h. append_sky_border_grid adds a grid that covers that plane,
 * sort_plane_points orders the points, and sky_plane_directions turns them back into galactic
 * directions. The galaxy model puts its centre at galactic x = 8000: generate_sky_samples adds it
 * and sky_observer_in_model_frame subtracts it.
 */
#include "deepsky/sky_mesh.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/random.h"

namespace {

constexpr double TEN_DEGREES = 0.17453292;

double lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

// The program-wide generator's state is set aside while the cloud draws from its own.
struct own_generator {
    random_state saved = random_generator;
    own_generator() { rand_seed(1234); }
    ~own_generator() { random_generator = saved; }
};

// u is uniform in [0, 1), so rho runs from 0 up to 12000(e − 1) ≈ 20620. z is exponential with
// scale 1050 and a random sign; the loop on v avoids log(0).
vector3<double> disc_point() {
    const double rho = 12000 * (std::exp(rand_uniform()) - 1);
    double v = rand_uniform();
    while (v == 0) v = rand_uniform();
    double z = -1050 * std::log(v);
    if (rand_uniform() > 0.5) z = -z;
    return {rho, 0, z};
}

vector3<double> shell_point(double radius, double flattening) {
    const double t = 2 * rand_uniform() - 1;
    return {std::sqrt(1 - t * t) * radius, 0, t * radius * flattening};
}

}  // namespace

// The weight ramps from 0 at s = 1000 to 1 at s = 2700, and is multiplied by the same ramp in d
// below 2700. For s = 1850 and d = 1170 it is 0.5 × 0.1 = 0.05. A value under 0.02, including any
// d below 1000, gives 0.
double sky_visibility_weight(double s, double d) {
    if (s < 1000) return 0;
    double w = s < 2700 ? (s - 1000) / 1700 : 1;
    if (w < 0.02) return 0;
    if (d < 2700) {
        w *= (d - 1000) / 1700;
        if (w < 0.02) return 0;
    }
    return w;
}

// theta is the angle whose sine is 15000 / d. The full count is used up to d ≈ 86400, where theta
// reaches ten degrees. Beyond that the count scales with (theta / 10°)², floored at 1000 and
// capped at n_max. At d = 172000, theta ≈ 5°, which gives n_max / 4.
int sky_sample_count(int n_max, double d, bool& distant) {
    distant = false;
    if (d <= 15750) return n_max;
    const double theta = std::asin(15000 / d);
    if (theta >= TEN_DEGREES) return n_max;
    distant = true;
    const double r = theta / TEN_DEGREES;
    return std::min(n_max, std::max(1000, int(n_max * r * r)));
}

// Below one pixel the fade starts at point_size². Each halving of the stars doubles the fade until
// it reaches 0.02: a point size of 0.1 gives a fade of 0.01, then half the stars at 0.02. One star
// or fewer becomes none.
sky_star_budget galaxy_star_budget(double pixel_size, double d, int star_num) {
    sky_star_budget b;
    b.point_size = (0.001 / pixel_size) * std::asin(std::min(1.0, 8000 / d)) / 0.43633235;
    b.stars = star_num;
    if (b.point_size < 1) {
        b.fade = b.point_size * b.point_size;
        while (b.fade < 0.02) {
            if (b.stars <= 1) {
                b.stars = 0;
                break;
            }
            b.stars /= 2;
            b.fade *= 2;
        }
    }
    if (b.stars <= 1) b.stars = 0;
    return b;
}

// mv is applied to sample − eye. The side tests compare x and y against the frustum edges scaled
// by depth, with no division. Kept points are scaled by h / depth onto the plane.
void project_sky_samples(const double mv[16], const vector3<double>& eye, const vector3<float>* samples,
                         int n, const frustum& f, double h, std::vector<vector2<float>>& out) {
    const vector3<float> e{float(eye.x), float(eye.y), float(eye.z)};
    for (int i = 0; i < n; ++i) {
        const vector3<float> r = samples[i] - e;
        const double x = double(r.x), y = double(r.y), z = double(r.z);
        const double qx = mv[0] * x + mv[4] * y + mv[8] * z + mv[12];
        const double qy = mv[1] * x + mv[5] * y + mv[9] * z + mv[13];
        const double qz = mv[2] * x + mv[6] * y + mv[10] * z + mv[14];
        const double depth = -qz, near = f.near;
        if (qx * near < f.left * depth || qx * near > f.right * depth || qy * near < f.bottom * depth ||
            qy * near > f.top * depth)
            continue;
        out.push_back({float(qx * h / depth), float(qy * h / depth)});
    }
}

int sky_border_grid_size(int remaining, int n_max, bool distant) {
    if (distant) return 0;
    return remaining < n_max - 900 ? SKY_BORDER_LARGE : SKY_BORDER_SMALL;
}

// With g below 2 nothing is added, because g − 1 divides. k carries the near-plane edges out to
// distance h with a 2% margin, and g × g points are laid on an even grid.
void append_sky_border_grid(const frustum& f, double h, int g, std::vector<vector2<float>>& out) {
    if (g < 2) return;
    const double k = 1.02 * h / f.near;
    for (int row = 0; row < g; ++row)
        for (int col = 0; col < g; ++col)
            out.push_back({float(lerp(f.left * k, f.right * k, double(col) / (g - 1))),
                           float(lerp(f.bottom * k, f.top * k, double(row) / (g - 1)))});
}

// The model-view's upper 3×3 is taken as a rotation with a uniform scale s, where s2 is the
// squared length of its first column. The scene point that maps to the origin is then −Rᵀt / s²,
// and eye is added to it. The result is expressed in galactic axes with the model centre as
// origin.
vector3<float> sky_observer_in_model_frame(const double mv[16], const vector3<double>& eye) {
    const double s2 = mv[0] * mv[0] + mv[1] * mv[1] + mv[2] * mv[2];
    vector3<double> p;
    double* axis[3] = {&p.x, &p.y, &p.z};
    const double eye_axis[3] = {eye.x, eye.y, eye.z};
    for (int i = 0; i < 3; ++i) {
        const double c = mv[4 * i] * mv[12] + mv[4 * i + 1] * mv[13] + mv[4 * i + 2] * mv[14];
        *axis[i] = eye_axis[i] - c / s2;
    }
    const vector3<double> g = MAT_ECL_TO_GAL * p;
    return {float(g.x - 8000), float(g.y), float(g.z)};
}

// Each plane point (u, v) is taken as the eye-space ray (u, v, −h). The transpose of the
// model-view rotation maps it back before it is normalized and turned into galactic axes.
void sky_plane_directions(const double mv[16], const vector2<float>* points, int n, double h,
                          std::vector<vector3<float>>& out) {
    out.resize(size_t(std::max(n, 0)));
    for (int j = 0; j < n; ++j) {
        const double u = points[j].x, v = points[j].y;
        vector3<double> d;
        double* axis[3] = {&d.x, &d.y, &d.z};
        for (int i = 0; i < 3; ++i) *axis[i] = mv[4 * i] * u + mv[4 * i + 1] * v - mv[4 * i + 2] * h;
        const vector3<double> g = MAT_ECL_TO_GAL * d.normalized();
        out[size_t(j)] = {float(g.x), float(g.y), float(g.z)};
    }
}

// u picks disc, bulge shell or halo shell with chances a, b and c over their sum. With a = 2, b =
// 1 and c = 1, u < 0.5 gives the disc and u < 0.75 the bulge. A random azimuth phi then turns the
// point about the model centre.
void generate_sky_samples(float a, float b, float c, int n, std::vector<vector3<float>>& out) {
    const own_generator generator;
    out.resize(size_t(std::max(n, 0)));
    const double sum = double(a) + b + c;
    for (int i = 0; i < n; ++i) {
        const double u = rand_uniform();
        vector3<double> p;
        if (a / sum > u)
            p = disc_point();
        else if ((a + b) / sum > u)
            p = shell_point(2700, 0.84);
        else
            p = shell_point(13500, 0.3);
        const double phi = 2 * std::numbers::pi * rand_uniform();
        const vector3<double> galactic{p.x * std::cos(phi) + 8000, p.x * std::sin(phi), p.z};
        const vector3<double> scene = MAT_GAL_TO_ECL * galactic;
        out[size_t(i)] = {float(scene.x), float(scene.y), float(scene.z)};
    }
}

int compare_plane_x(const vector2<float>& a, const vector2<float>& b) {
    if (a.x < b.x) return -1;
    if (b.x < a.x) return 1;
    return 0;
}

// std::unique drops only adjacent equal points, which the sort by x and then y brings together.
void sort_plane_points(std::vector<vector2<float>>& points) {
    std::sort(points.begin(), points.end(), [](const vector2<float>& a, const vector2<float>& b) {
        const int c = compare_plane_x(a, b);
        return c != 0 ? c < 0 : a.y < b.y;
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
}
