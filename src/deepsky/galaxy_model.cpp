/*
 * Loads the galaxy model file, builds the bulge and dust lookup tables and ray-marches the model
 * for starlight and dust. The file holds an emission and a dust map of 512 by 512 floats, kept
 * here as bytes, then four star lists; read_galaxy_model reads them in that order and empties
 * everything on any failure. march_galaxy_ray clips a ray to the flattened ellipsoid and steps
 * along it, adding thin-disc, thick-disc and bulge light dimmed by the dust met so far, while
 * integrate_dust_depth sums dust alone. galaxy_raymarch_threadpool splits sky samples into slices
 * in one shared fork_join state, which each callback claims through an atomic counter.
 */
#include "deepsky/galaxy_model.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>

#include "core/approx_exp.h"
#include "core/constants.h"
#include "core/random.h"
#include "deepsky/blackbody.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/settings.h"
#include "gfx/srgb_tables.h"
#include "platform/thread_pool.h"

// Indexed row * 512 + column; emission bytes hold (0.3 + 0.7·v)·255, dust bytes v·255.
std::vector<uint8_t> galaxy_emission_map;
std::vector<uint8_t> galaxy_dust_map;
std::vector<vector3<float>> galaxy_star_lists[4];
float bulge_profile_table[BULGE_TABLE_SIZE];
// One row per tau step of 1/100; the three channels decay with factors 1, 1.33 and 1.78.
float dust_transmittance_table[DUST_TABLE_SIZE][3];

namespace {

// Radius 15000 pc squared, in the frame where z is divided by FLATTENING; the ellipsoid's
// half-height is thus 4500 pc.
constexpr double ELLIPSOID_R2 = 15000.0 * 15000.0;
constexpr double FLATTENING = 0.3;
constexpr double BULGE_RADIUS = 13500;
constexpr double BULGE_AXIS2 = 0.7056;
// Dust table entries per unit of tau: the 501 entries span tau 0 to 5.
constexpr float TAU_SCALE = 100;
constexpr float THICK_WEIGHT = 0.019f;
// The ray march stops once the dust depth passes this.
constexpr double MAX_TAU = 4;
constexpr int MAX_SLICES = 128;
constexpr vector2<double> CENTRE_PIXEL{256.5, 295.5}, SUN_PIXEL{118, 227.5};

struct map_transform {
    double c, s;
};

// Scale and rotation that send model point (-8000, 0) to SUN_PIXEL: d = (-138.5, -68), |d| ≈
// 154.3, so k ≈ 0.0193 pixels per parsec, and the angle turns the model's -x axis onto d.
map_transform make_map_transform() {
    const vector2<double> d = SUN_PIXEL - CENTRE_PIXEL;
    const double theta = std::atan2(-d.y, -d.x);
    const double k = std::sqrt(d.x * d.x + d.y * d.y) / 8000;
    return {k * std::cos(theta), k * std::sin(theta)};
}

const map_transform transform = make_map_transform();

vector3<float> component_colour(float temperature) {
    // The sRGB tables are set up before the first conversion; each colour is then cached in a
    // function-local static.
    init_srgb_tables();
    const vector3<float> rgb = xyz_to_linear_srgb(blackbody_xyz(temperature));
    float c[3] = {rgb.x, rgb.y, rgb.z};
    color_linear_to_srgb(c);
    return {c[0], c[1], c[2]};
}

const vector3<float>& disc_colour() {
    static const vector3<float> c = component_colour(10000);
    return c;
}

const vector3<float>& bulge_colour() {
    static const vector3<float> c = component_colour(3782.3833f);
    return c;
}

// Holds one job at a time: the job, the [first, end) bounds of each slice and the counter that
// hands out slice indices.
struct fork_join_state {
    std::atomic<int> counter{0};
    galaxy_march_job job;
    int slices[MAX_SLICES][2] = {};
};

fork_join_state fork_join;

template <typename T>
bool read_value(FILE* file, T& value) {
    // Raw bytes in host order, one value per call.
    return std::fread(&value, sizeof value, 1, file) == 1;
}

// What a read of the model found out of its range; one line each at the end.
struct model_damage {
    dropped_records map_values{"", 0, {}};
    dropped_records points{"", 0, {}};
    // Bytes left after the last star list, reported when non-zero.
    int64_t bytes_after = 0;
};
model_damage damage;

// Far past the disc and the halo stars of the model (parsecs from its centre).
constexpr float MODEL_EXTENT = 100000;

float clamp_unit(float v) {
    // NaN becomes 0; every other value is clamped to 0..1.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

bool read_map(FILE* file, std::vector<uint8_t>& map, bool emission) {
    int32_t rows = 0, columns = 0;
    // Both header sizes must be 512 or the map is refused.
    if (!read_value(file, rows) || !read_value(file, columns) || rows != GALAXY_MAP_SIZE ||
        columns != GALAXY_MAP_SIZE)
        return false;
    std::vector<float> values(size_t(GALAXY_MAP_SIZE) * GALAXY_MAP_SIZE);
    if (std::fread(values.data(), sizeof(float), values.size(), file) != values.size()) return false;
    map.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Each out-of-range or NaN value is recorded, then clamped.
        if (!(values[i] >= 0 && values[i] <= 1))
            drop_record(damage.map_values, std::string(emission ? "emission" : "dust") + " map value " +
                                               std::to_string(i) + ", " + std::to_string(values[i]) +
                                               ", outside 0 to 1; the nearest of those is taken");
        const float v = clamp_unit(values[i]);
        // Emission is lifted to 0.3 + 0.7·v: v 0.5 gives 0.65·255 = 165.75, stored as 165.
        map[i] = uint8_t(std::min(1.0f, emission ? 0.7f * v + 0.3f : v) * 255);
    }
    return true;
}

bool read_star_list(FILE* file, std::vector<vector3<float>>& list) {
    int32_t n = 0;
    if (!read_value(file, n)) return false;
    const int64_t left = stream_bytes_left(file);
    // The count is checked against the bytes left at 12 bytes per point before reserving, so a
    // corrupt count cannot demand a huge allocation; an unknown size, negative, fails too.
    if (n < 0 || left < 0 || int64_t(n) * 12 > left) return false;
    list.clear();
    list.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        vector3<float> p;
        if (!read_value(file, p.x) || !read_value(file, p.y) || !read_value(file, p.z)) return false;
        // A damaged point would put a star nowhere; the others still draw.
        if (std::abs(p.x) <= MODEL_EXTENT && std::abs(p.y) <= MODEL_EXTENT && std::abs(p.z) <= MODEL_EXTENT)
            list.push_back(p);
        else
            drop_record(damage.points, "star " + std::to_string(i) + " of a list, at " + std::to_string(p.x) +
                                           ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                                           " parsecs, farther than " + std::to_string(int(MODEL_EXTENT)) +
                                           " from the centre or no number");
    }
    return true;
}

void clear_model() {
    galaxy_emission_map.clear();
    galaxy_dust_map.clear();
    for (auto& list : galaxy_star_lists) list.clear();
}

double step_base() {
    // The ray-step setting, kept within 1 to 1000 parsecs.
    return std::clamp(double(global_settings.performance.galaxy_ray_step_length), 1.0, 1000.0);
}

}  // namespace

float bulge_normalisation() {
    return 0.0011f * std::exp(7.669f * std::pow(2.96296f, 0.25f) - 2.1052632f);
}

void init_bulge_profile_table() {
    const float b = bulge_normalisation();
    for (int i = 0; i < BULGE_TABLE_SIZE; ++i) {
        // Entry i lies at r = 13500·i / 2999; at i = 0 r is 0, and pow(0, -0.875) makes that entry
        // infinite.
        const float r = float(BULGE_RADIUS * i / (BULGE_TABLE_SIZE - 1));
        bulge_profile_table[i] = float(b * std::pow(r / 8000.0f, -0.875f) *
                                       std::exp(-7.669 * double(std::pow(r / 2700.0f, 0.25f))));
    }
}

void init_dust_transmittance_tables() {
    for (int i = 0; i < DUST_TABLE_SIZE; ++i) {
        const float t = float(i) / TAU_SCALE;
        dust_transmittance_table[i][0] = std::exp(-t);
        dust_transmittance_table[i][1] = std::exp(-1.33f * t);
        dust_transmittance_table[i][2] = std::exp(-1.78f * t);
    }
}

int bulge_table_index(double q) {
    const double i = q * BULGE_TABLE_SIZE / BULGE_RADIUS;
    // q·3000/13500: q 4500 gives 1000, q 13500 or more the last entry 2999, a negative q entry 0.
    return i >= BULGE_TABLE_SIZE - 1 ? BULGE_TABLE_SIZE - 1 : std::max(0, int(i));
}

vector2<double> galaxy_map_position(double x, double y) {
    return {x * transform.c - y * transform.s + CENTRE_PIXEL.x,
            x * transform.s + y * transform.c + CENTRE_PIXEL.y};
}

void galaxy_map_factors(double x, double y, float& emission, float& dust) {
    const vector2<double> p = galaxy_map_position(x, y);
    emission = 0.3f;
    dust = 0.004f;
    // Off the map, or at a NaN position, the base factors stand.
    if (!(p.x >= 0 && p.x < GALAXY_MAP_SIZE && p.y >= 0 && p.y < GALAXY_MAP_SIZE)) return;
    const size_t i = size_t(p.y) * GALAXY_MAP_SIZE + size_t(p.x);
    // With no map loaded, emission is 0 over the map's area.
    emission = galaxy_emission_map.empty() ? 0.0f : galaxy_emission_map[i] / 255.0f;
    // A dust byte of 255 adds 0.0024, so the factor is at most 0.0064.
    dust = 0.004f + (galaxy_dust_map.empty() ? 0 : galaxy_dust_map[i]) * 9.411765e-6f;
}

bool read_galaxy_model(FILE* file) {
    clear_model();
    damage = {};
    // Short-circuiting stops at the first failed part, and the star lists are not read after a
    // failed map.
    bool ok = read_map(file, galaxy_emission_map, true) && read_map(file, galaxy_dust_map, false);
    for (auto& list : galaxy_star_lists) ok = ok && read_star_list(file, list);
    // Trailing bytes are counted only after a full read.
    if (ok) damage.bytes_after = stream_bytes_left(file);
    if (!ok) clear_model();
    return ok;
}

void load_our_galaxy_model(const directory_slot& data) {
    const std::string path = make_path(data, "ourgalaxy_model.dat");
    const unique_file file = open_or_report(path, DATA_MAP_FILE, "our galaxy seen from outside is not shown");
    if (!file) return;
    if (!read_galaxy_model(file.get())) {
        report_file_problem(path,
                            "not a galaxy model of 512 x 512 maps and four star lists: our galaxy seen from "
                            "outside is not shown");
    } else {
        // The records get the path only now, since the reader has none; out-of-range map values
        // are summed into one line with the first example.
        damage.map_values.file = damage.points.file = path;
        report_dropped_records(damage.points);
        if (damage.map_values.dropped > 0)
            report_file_problem(path,
                                std::to_string(damage.map_values.dropped) +
                                    " map value(s) out of range; the first: " + damage.map_values.first);
        if (damage.bytes_after != 0)
            report_file_problem(path, std::to_string(damage.bytes_after) +
                                          " bytes follow the four star lists: their counts do not match the "
                                          "file");
    }
}

namespace {

struct chord {
    vector3<double> start;
    double length = 0;
};

// Where the ray enters the flattened ellipsoid (or the observer, inside it) and how far it runs
// inside; length 0 when it misses or the ellipsoid lies behind.
chord ellipsoid_chord(const vector3<float>& o, const vector3<float>& d) {
    // Dividing z by FLATTENING turns the ellipsoid into a sphere of radius 15000, so the
    // ray-sphere roots apply with b = p·u.
    const vector3<double> p{o.x, o.y, o.z / FLATTENING};
    const vector3<double> u = vector3<double>{d.x, d.y, d.z / FLATTENING}.normalized();
    const double b = dot(p, u), disc = b * b - (dot(p, p) - ELLIPSOID_R2);
    // No real root, or a far root at or behind the origin, means the ray misses.
    if (disc <= 0 || std::sqrt(disc) - b <= 0) return {};
    const double root = std::sqrt(disc), t1 = -(b + root);
    // A near root at or before 0 puts the observer inside, so the chord starts there and runs to
    // the far root; otherwise it spans both roots, 2·root.
    const vector3<double> start = t1 <= 0 ? p : p + u * t1;
    vector3<double> span = u * (t1 <= 0 ? root - b : 2 * root);
    // Multiplying z back by FLATTENING gives the chord's length in real parsecs.
    span.z *= FLATTENING;
    return {{start.x, start.y, start.z * FLATTENING}, span.norm()};
}

void accumulate_step(const vector3<double>& at, double step, double tau, double acc[3]) {
    const double r = std::sqrt(at.x * at.x + at.y * at.y), az = std::abs(at.z);
    float e, kappa;
    galaxy_map_factors(at.x, at.y, e, kappa);
    // Thin disc: emission-map factor times a double exponential with scale lengths of 3800 pc
    // radially and 350 pc vertically.
    const double thin = e * step * approx_exp_neg(r / 3800 + az / 350);
    // Bulge radius with z stretched by 1 / sqrt(0.7056) = 1 / 0.84.
    const double q = std::sqrt(r * r + at.z * at.z / BULGE_AXIS2);
    const double spheroid = step * (THICK_WEIGHT * approx_exp_neg(r / 3800 + az / 900) +
                                    bulge_profile_table[bulge_table_index(q)]);
    // This step's light is dimmed by the dust depth gathered before it, indexed at 100·tau and
    // clamped at tau 5.
    const float* t = dust_transmittance_table[std::min(int(TAU_SCALE * tau), DUST_TABLE_SIZE - 1)];
    const vector3<float>& dc = disc_colour();
    const vector3<float>& bc = bulge_colour();
    const float disc[3] = {dc.x, dc.y, dc.z}, bulge[3] = {bc.x, bc.y, bc.z};
    for (int c = 0; c < 3; ++c) acc[c] += (disc[c] * thin + bulge[c] * spheroid) * t[c];
}

double dust_step(const vector3<double>& at, double step) {
    const double r = std::sqrt(at.x * at.x + at.y * at.y);
    float e, kappa;
    galaxy_map_factors(at.x, at.y, e, kappa);
    // Dust density from the dust-map factor, with a vertical scale of 186 pc.
    return kappa * step * approx_exp_neg(r / 3800 + std::abs(at.z) / 186);
}

}  // namespace

galaxy_ray_result march_galaxy_ray(const vector3<float>& observer, const vector3<float>& d, float step,
                                   float dust_scale) {
    galaxy_ray_result out;
    const chord ch = ellipsoid_chord(observer, d);
    // A ray that misses keeps the defaults: no emission, full transmittance.
    if (!(ch.length > 0)) return out;
    // An infinite bulge entry at the centre saturates the sample; 0 x infinity would not.
    assert(disc_colour().x > 0 && disc_colour().y > 0 && disc_colour().z > 0);
    assert(bulge_colour().x > 0 && bulge_colour().y > 0 && bulge_colour().z > 0);
    const vector3<double> dir{d.x, d.y, d.z};
    // Steps grow with height from the plane and for rays nearly parallel to it, with |d.z| floored
    // at 0.3: for step 40 and d.z = 1, a step at z = 0 is 40 / 1.29 ≈ 31 pc and one at |z| = 1000
    // about 256 pc.
    const double m = std::max(0.3, std::abs(double(d.z)));
    const double a = 0.2248062 / m, c = step / 1.29 / m;
    vector3<double> at = ch.start;
    double o = a * std::abs(at.z) + c, travelled = 0, tau = 0, acc[3] = {0, 0, 0};
    while (travelled < ch.length) {
        accumulate_step(at, o, tau, acc);
        tau += dust_scale * dust_step(at, o);
        // Past MAX_TAU the rest of the chord adds nothing.
        if (tau > MAX_TAU) break;
        // The next step's length uses the height before this move.
        const double z0 = at.z;
        at = at + dir * o;
        travelled += o;
        o = a * std::abs(z0) + c;
    }
    // Transmittance comes from the final depth, so an early stop reports it at a depth just past
    // 4.
    const float* t = dust_transmittance_table[std::min(int(TAU_SCALE * tau), DUST_TABLE_SIZE - 1)];
    for (int k = 0; k < 3; ++k) {
        // Scaled by 0.0035 and capped at 1, so the infinite bulge entry at the centre saturates
        // the sample to 1.
        out.emission[k] = float(std::min(1.0, 0.0035 * acc[k]));
        out.transmittance[k] = t[k];
    }
    out.tau = float(tau);
    return out;
}

float integrate_dust_depth(const vector3<float>& a, const vector3<float>& b, float tau_max) {
    const vector3<double> delta{double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double real_length = delta.norm();
    if (!(real_length > 0)) return 0;
    // 3.3333333 is 1 / FLATTENING: the segment and start point move into the sphere frame to find
    // where the segment overlaps the ellipsoid.
    const vector3<double> flat{delta.x, delta.y, 3.3333333 * delta.z};
    const double flat_length = flat.norm();
    const vector3<double> u1 = flat * (1 / flat_length), a1{a.x, a.y, 3.3333333 * a.z};
    const double bb = dot(a1, u1), disc = bb * bb - (dot(a1, a1) - ELLIPSOID_R2);
    if (disc <= 0) return 0;
    const double t1 = -(bb + std::sqrt(disc)), t2 = std::sqrt(disc) - bb;
    // An entry beyond b, or an empty overlap below, leaves no dust on the segment.
    if (t1 > flat_length) return 0;
    const double span = std::min(flat_length, t2) - std::max(0.0, t1);
    if (span <= 0) return 0;
    const double t0 = std::max(0.0, t1);
    // The start height stays in the flattened scale while the march then advances it in real
    // units; the dimming of drawn objects is computed this way.
    vector3<double> at{a.x + u1.x * t0, a.y + u1.y * t0, a1.z + u1.z * t0};
    const vector3<double> u = delta * (1 / real_length);
    const double m = std::max(0.3, std::abs(u.z)), base = step_base() / 1.27 / m;
    // Same step rule as march_galaxy_ray, with the ray-step setting in place of a step argument.
    double o = 0.21259844 * std::abs(at.z) / m + base, tau = 0, travelled = 0;
    // The do-while takes at least one step, however short the overlap.
    do {
        const double r = std::sqrt(at.x * at.x + at.y * at.y);
        // Density uses 0.004, the base dust factor of galaxy_map_factors, not the dust map.
        tau += 0.004 * o * approx_exp_neg(r / 3800 + std::abs(at.z) / 186);
        if (tau > tau_max) break;
        travelled += o;
        at = at + u * o;
        // The last step ends at the segment's end: a full step past it overcounts by up to 4 %.
        o = std::min(0.21259844 * std::abs(at.z) / m + base, span - travelled);
    } while (travelled < span);
    return float(tau);
}

float calc_galactic_optical_depth(const vector3<float>& from, const vector3<float>& to, float tau_max) {
    const auto model = [](const vector3<float>& p) {
        // Rotated from the ecliptic scene frame to galactic axes and shifted by -8000 in x, so the
        // scene origin lands at (-8000, 0, 0) in the model frame.
        const vector3<double> g = MAT_ECL_TO_GAL * vector3<double>{p.x, p.y, p.z};
        return vector3<float>{float(g.x - 8000), float(g.y), float(g.z)};
    };
    return integrate_dust_depth(model(from), model(to), tau_max);
}

void galaxy_raymarch_range(const galaxy_march_job& job, int first, int end) {
    for (int j = first; j < end; ++j) {
        const galaxy_ray_result r = march_galaxy_ray(job.observer, job.directions[j], job.step);
        // Three floats per sample at offset 3·j.
        std::copy(r.emission, r.emission + 3, job.emission + 3 * size_t(j));
        std::copy(r.transmittance, r.transmittance + 3, job.transmittance + 3 * size_t(j));
    }
}

void galaxy_work_callback(void* context) {
    auto* state = static_cast<fork_join_state*>(context);
    // Each call claims the next slice index; a call past MAX_SLICES does nothing.
    const int k = state->counter.fetch_add(1);
    if (k < 0 || k >= MAX_SLICES) return;
    galaxy_raymarch_range(state->job, state->slices[k][0], state->slices[k][1]);
}

void* galaxy_work_context() {
    return &fork_join;
}

void galaxy_raymarch_threadpool(const galaxy_march_job& job, int n, int slices, thread_pool_work* work) {
    const int s = std::clamp(slices, 1, MAX_SLICES);
    // Stored in the one shared state before the counter is reset, so only one job can run at a
    // time.
    fork_join.job = job;
    fork_join.counter = 0;
    for (int k = 0; k < s; ++k) {
        // Bounds k·n/s in 64 bits avoid overflow: n 10 and s 3 give [0, 3), [3, 6) and [6, 10).
        fork_join.slices[k][0] = int(int64_t(k) * n / s);
        fork_join.slices[k][1] = int(int64_t(k + 1) * n / s);
    }
    if (!work) {
        // Without a pool the caller claims the slices itself, in order.
        for (int k = 0; k < s; ++k) galaxy_work_callback(&fork_join);
        return;
    }
    // One unit per slice is submitted, then the caller waits for all of them.
    submit_thread_pool_work(work, s);
    wait_thread_pool_work(work);
}

// No halo set is drawn; the loading sequence still seeds the program-wide generator here, so that
// everything drawn from it afterwards repeats from run to run.
void init_halo_particle_sets() {
    rand_seed(1234);
}
