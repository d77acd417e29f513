/*
 * Reads the globular cluster catalogue into globular_clusters and registers each record as a scene
 * object. It also builds the 500 shared glow offsets and reads the binary member model of the
 * cluster flagged has_model, splitting its stars into five colour-class lists and one bright list.
 * The model scale comes from that cluster's radius, so load_gc_model needs load_globular_clusters
 * to have run first. The fade functions turn view scale into the opacity and thinning the drawing
 * code uses.
 */
#include "deepsky/globular_clusters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/angle_units.h"
#include "core/constants.h"
#include "core/random.h"
#include "deepsky/blackbody.h"
#include "deepsky/catalogue_values.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/little_endian.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "gfx/srgb_tables.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

std::vector<vector3<float>> cluster_member_offsets;
std::vector<cluster_model_star> cluster_model_stars[CLUSTER_CLASSES + 1];
float cluster_class_colors[CLUSTER_CLASSES][3] = {};

namespace {

// These are B-V bounds that open each colour class. cluster_star_list puts a star in the highest
// class whose bound it exceeds.
constexpr float CLASS_BOUNDS[CLUSTER_CLASSES] = {-0.5f, 0, 0.5f, 1.0f, 1.5f};
constexpr float LABEL_ANGLE = 0.17453292f;  // 10 degrees
// Each model record holds five little-endian 32-bit floats: offset x, y, z, a brightness value and
// B-V.
constexpr size_t MODEL_RECORD = 20;

vector3<float> linear_color_of(float temperature) {
    return xyz_to_linear_srgb(blackbody_xyz(temperature));
}

// The blackbody colour of the cluster's B-V is encoded to sRGB and divided by its largest channel,
// so the brightest channel is 1. A colour with no positive channel becomes white.
void set_cluster_color(globular_cluster& c) {
    const vector3<float> linear = linear_color_of(temperature_from_bv(c.b_v));
    float rgb[3] = {linear.x, linear.y, linear.z};
    init_srgb_tables();
    color_linear_to_srgb(rgb);
    const float m = std::max({rgb[0], rgb[1], rgb[2]});
    for (int k = 0; k < 3; ++k) c.color[k] = m > 0 ? rgb[k] / m : 1;
}

float read_f32(const unsigned char* p) {
    const uint32_t bits = get_u32(p);
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
}

// brightness is exp(0.4·(19 − r[3])). For r[3] = 19 it is 1, giving glow 1. For r[3] = 13 it is
// about 11.0, giving glow about 3.32, which cluster_star_list sends to the bright list. The sprite
// size is the square root of brightness times the colour's largest channel, held between 1 and 50.
cluster_model_star model_star(const float* r, float radius, float& glow) {
    cluster_model_star s;
    s.temperature = temperature_from_bv(r[4]);
    const vector3<float> c = linear_color_of(s.temperature);
    s.max_component = std::max({c.x, c.y, c.z});
    // The natural exponential is the model's brightness scale, not a magnitude power of ten.
    const float brightness = std::exp(0.4f * (19 - r[3]));
    glow = brightness < 1 ? 1 : std::sqrt(brightness);
    s.temp_class = temperature_class(star_color_table, s.temperature);
    const float product = s.max_component * brightness;
    s.sprite_size = std::min(50.0f, product > 1 ? std::sqrt(product) : 1.0f);
    s.offset = vector3<float>{r[0], r[1], r[2]} * radius;
    return s;
}

// The class colours go through the sRGB encode table and are not normalised the way cluster
// colours are.
void set_class_colors() {
    init_srgb_tables();
    for (int k = 0; k < CLUSTER_CLASSES; ++k) {
        const vector3<float> c = linear_color_of(temperature_from_bv(CLASS_BOUNDS[k]));
        const float rgb[3] = {c.x, c.y, c.z};
        for (int j = 0; j < 3; ++j) cluster_class_colors[k][j] = srgb_encode_table[srgb_table_index(rgb[j])];
    }
}

void clear_model() {
    for (auto& list : cluster_model_stars) list.clear();
}

}  // namespace

// The values are a catalogue word, a number (not parsed when the catalogue is "*") and seven
// floats. RA and Dec in degrees are turned, at the given distance, into an equatorial vector and
// then rotated to the ecliptic. The output is reset before filling, so a failed record leaves no
// value from an earlier cluster.
bool globular_cluster_from_values(const std::string& key, const std::vector<std::string>& values,
                                  globular_cluster& c) {
    if (values.size() != 9) return false;
    c = globular_cluster{};
    c.name = key;
    c.catalogue = values[0];
    if (c.catalogue != "*" && !parse_catalogue_int(values[1], c.number)) return false;
    float* numbers[7] = {&c.ra, &c.dec, &c.distance, &c.extra1, &c.radius, &c.b_v, &c.extra2};
    for (int k = 0; k < 7; ++k)
        if (!parse_catalogue_float(values[size_t(k) + 2], *numbers[k])) return false;
    const float a = float(c.ra * DEG_TO_RAD), d = float(c.dec * DEG_TO_RAD), r = c.distance;
    const vector3<double> v{float(r * std::cos(d) * std::cos(a)), float(r * std::cos(d) * std::sin(a)),
                            float(r * std::sin(d))};
    const vector3<double> p = MAT_EQ_TO_ECL * v;
    c.position = {float(p.x), float(p.y), float(p.z)};
    set_cluster_color(c);
    // Only the record keyed GC_NGC_6205 is flagged as modelled.
    c.has_model = key == "GC_NGC_6205";
    return true;
}

void load_globular_clusters(const directory_slot& data) {
    const std::string path = make_path(data, "globular_clusters.dat");
    const unique_file file = open_or_report(path, CATALOGUE_FILE, "no globular cluster is shown");
    if (!file) return;
    const std::lock_guard lock(scene_lock());
    // A key and nine numbers and words.
    const key_data_file_scope report(path, "no globular cluster is shown", RECORD_LINE_LIMIT);
    // The loop ends at the first record with an empty key. Records that fail to convert are
    // reported and skipped without taking an index.
    for (key_data record = read_key_data(file.get()); !record.key.empty();
         record = read_key_data(file.get())) {
        globular_cluster c;
        if (!globular_cluster_from_values(record.key, record.values, c)) {
            drop_key_data_record("the record \"" + record.key + "\": its values do not convert");
            continue;
        }
        // The object's index is the cluster's position in globular_clusters before the push, so
        // the scene object and the vector entry match.
        c.object_index =
            register_object(kvl_object(OBJECT_GLOBULAR_CLUSTER, int(globular_clusters.size()), 0, 1), c.name);
        globular_clusters.push_back(std::move(c));
    }
}

// Each offset is a uniform direction on the sphere, with a uniform azimuth over a full turn and a
// uniform cosine in [−1, 1], times a Gaussian length. A negative length only flips the direction,
// so the cloud is a 3-D Gaussian around the centre. Each call appends another CLUSTER_GLOW_POINTS
// offsets.
void generate_cluster_star_offsets() {
    for (int i = 0; i < CLUSTER_GLOW_POINTS; ++i) {
        const double u1 = rand_uniform(), u2 = rand_uniform();
        const float g = float(rand_gauss());
        const float phi = float(u1) * 6.2831854820251465f;
        const float c = float(2 * u2 - 1), s = std::sqrt(1 - c * c);
        cluster_member_offsets.push_back({std::cos(phi) * s * g, std::sin(phi) * s * g, c * g});
    }
}

// A glow above 3 sends the star to the bright list whatever its colour. Otherwise the bounds are
// scanned from the reddest down. For example, B-V 0.7 exceeds 0.5 and goes to class 2, and B-V −1
// exceeds none and goes to class 0.
int cluster_star_list(float glow_size, float b_v) {
    if (glow_size > 3) return CLUSTER_CLASSES;
    for (int k = CLUSTER_CLASSES - 1; k >= 0; --k)
        if (b_v > CLASS_BOUNDS[k]) return k;
    return 0;  // bluer than the first bound: the bluest class
}

// The lists are cleared before any check, so a failed read leaves them empty.
bool read_gc_model(FILE* file, float radius) {
    clear_model();
    set_class_colors();
    unsigned char head[4];
    if (std::fread(head, 1, 4, file) != 4) return false;
    const int32_t n = int32_t(get_u32(head));
    // The count is checked against the bytes that follow it before anything is allocated. For
    // example, 1000 bytes left allow at most 50 records, so a count of 51 fails.
    const int64_t left = stream_bytes_left(file);
    if (left < 0) return false;
    const size_t available = size_t(left) / MODEL_RECORD;
    if (n < 0 || size_t(n) > available) return false;
    std::vector<unsigned char> bytes(size_t(n) * MODEL_RECORD);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
    for (size_t i = 0; i < size_t(n); ++i) {
        float r[5];
        for (int k = 0; k < 5; ++k) r[k] = read_f32(&bytes[i * MODEL_RECORD + size_t(k) * 4]);
        // Records with any non-finite float are skipped without failing the read, so the model may
        // hold fewer stars than its count.
        if (!std::all_of(r, r + 5, [](float v) { return std::isfinite(v); })) continue;
        float glow = 1;
        const cluster_model_star s = model_star(r, radius, glow);
        // A member the cluster's radius scales past the float limit has no place to be drawn.
        if (!std::isfinite(double(s.offset.x) + s.offset.y + s.offset.z)) continue;
        cluster_model_stars[cluster_star_list(glow, r[4])].push_back(s);
    }
    return true;
}

// The model is scaled by the radius of the first cluster flagged has_model.
void load_gc_model(const directory_slot& data) {
    const auto model = std::find_if(globular_clusters.begin(), globular_clusters.end(),
                                    [](const globular_cluster& c) { return c.has_model == 1; });
    // Without its cluster the model has no scale.
    if (model == globular_clusters.end()) return;
    const std::string path = make_path(data, "GC_model.dat");
    const unique_file file =
        open_or_report(path, BINARY_CATALOGUE_FILE, "the modelled cluster shows no stars of its own");
    if (!file) return;
    if (!read_gc_model(file.get(), model->radius)) {
        clear_model();
        report_file_problem(path,
                            "its star count does not match its size: the modelled cluster shows no stars of "
                            "its own");
    }
}

void rebuild_globular_cluster_name_labels() {
    const std::lock_guard lock(scene_lock());
    label_bodies_with_texts(OBJECT_GLOBULAR_CLUSTER, globular_clusters, [](const globular_cluster& c) {
        return object_name_label(c.name, c.object_index, float(5 * c.radius), LABEL_ANGLE);
    });
}

// Below s = 12500 the glow ramps linearly from 0 at s = 1000: s = 6750 gives 0.5. Scales under
// 1000 give negative values, which draw_globular_cluster's 0.01 cutoff hides.
float cluster_glow_fade(double s, bool target) {
    if (target || s > 12500) return 1;
    return float((s - 1000) / 11500);
}

// Above 15000 the fade falls linearly to 0 at 30000. Above 100 it is also divided by (s/100)². For
// example, s = 1000 gives a/100, and s = 20000 gives a·(2/3)/40000.
float cluster_model_alpha(float a, double s) {
    if (s < 4 || s > 30000) return 0;
    if (s > 15000) a = float(a * (30000 - s) / 15000);
    if (s / 100 > 1) a = float(a / ((s / 100) * (s / 100)));
    return a;
}

// alpha is the starting opacity and a is what each skipped star adds. For alpha 0.01 and a 0.01, k
// = 2, which gives step 3 and alpha near 0.03. The loop adds one more step only if rounding left
// alpha short, and it stops once adding a no longer changes the float.
cluster_thinning thin_cluster_model(float alpha, float a) {
    cluster_thinning t{1, alpha};
    if (t.alpha >= 0.03f) return t;
    // A step of 0 or less would never lift the alpha: nothing is drawn then.
    if (!(a > 0)) return {0, 0};
    // Counted at once rather than step by step: a tiny step would take millions of turns.
    const double k = std::ceil((0.03 - t.alpha) / a);
    // A gap too wide for an int step is capped at 2³⁰, with alpha set to the threshold.
    if (!(k < double(1 << 30))) return {1 << 30, 0.03f};
    t.step += int(k);
    t.alpha = float(t.alpha + k * a);
    while (t.alpha < 0.03f && t.alpha + a > t.alpha) {
        t.alpha += a;
        ++t.step;
    }
    return t;
}

// Each channel's optical depth is scaled by its factor, with blue the most, and the transmittance
// is 1 over the fourth power of the polynomial. tau = 0 gives 1 in every channel.
void cluster_dust_transmittance(float tau, float out[3]) {
    const float factors[3] = {1, 1.33f, 1.78f};
    for (int k = 0; k < 3; ++k) {
        const double x = double(tau) * factors[k];
        out[k] = float(1 / std::pow(1 + 0.2507213 * x + 0.0292732 * x * x + 0.0038278 * x * x * x, 4));
    }
}
