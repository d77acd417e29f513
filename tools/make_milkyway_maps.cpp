// The Milky Way backgrounds of the default data set (no survey map can be installed here) and a
// simulated microwave background. The intensity maps and the pictures are marched through the
// program's own galaxy model, read from the file the model mode writes; that file's face-on maps and
// star lists come from the arm model described below.
// usage: make_milkyway_maps stars OUTPUT N MODEL stellar intensity map (RGB cube faces, zlib)
//        make_milkyway_maps halpha OUTPUT N MODEL H-alpha intensity map (one channel)
//                                                both marched through the program's galaxy model
//                                                read from MODEL (ourgalaxy_model.dat)
//        make_milkyway_maps infrared OUTPUT MODEL equirectangular picture through the same model
//                                                with the dust ten times thinner
//        make_milkyway_maps cmb OUTPUT           simulated CMB sky, power near multipole 200
//        make_milkyway_maps centre OUTPUT MODEL  equirectangular picture of the sky seen from 1500 pc
//                                                off the galactic centre, marched through the
//                                                program's own galaxy model read from MODEL
//        make_milkyway_maps model OUTPUT         face-on emission and dust maps and four star lists
//                                                sampled from the same model (ourgalaxy_model.dat)
//
// The model file's face-on maps follow four logarithmic spiral arms (pitch 12 degrees) raising an
// exponential disc, with the dust along the arms' inner edges; its star lists are sampled from the
// same densities. Directions are galactic: x towards the centre, z towards the north pole. Cube faces
// and the pictures follow the program's sky geometry, so the galactic centre lands where the program
// looks for it.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/constants.h"
#include "core/cube_face_table.h"
#include "deepsky/galaxy_model.h"
#include "gfx/image.h"
#include "gfx/image_files.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SUN_R = 8178, SUN_Z = 20;
// Stored values are divided by the program's scale so that the band shows at brightness 1.
constexpr double DISPLAY_SCALE = 0.015 / 3.1830987e-7;

struct vec {
    double x, y, z;
};

vec operator+(vec a, vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
vec operator*(vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
vec cross(vec a, vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
vec unit(vec a) {
    return a * (1 / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
}

double arm_factor(double r, double theta) {
    const double pitch = 12 * PI / 180;
    const double phase = theta - std::log(std::max(r, 100.0) / SUN_R) / std::tan(pitch);
    const double c = 0.5 * (1 + std::cos(4 * phase));
    return 1 + 3 * std::pow(c, 6);
}

// Galactic direction of texel (row, column) of face f at size n, as the program draws the faces.
vec face_direction(int f, int n, int row, int column) {
    const auto axes = [](const vector3<float>& v) { return vec{-v.z, -v.x, v.y}; };
    const vec c = axes(cube_face_table[f].direction), w = axes(cube_face_table[f].up), r = cross(c, w);
    const double a = 2 * (row + 0.5) / n - 1, b = 2 * (column + 0.5) / n - 1;
    return unit(c + w * a + r * b);
}

// The program's own galaxy model seen from the Sun: its starlight for the stellar map and, for the
// H-alpha proxy, the light of the dust disc along the ray, (1 - e^(-0.6 tau)) / 0.6. The factors
// give the same mean light over the galactic plane as the maps had before they came from the model.
constexpr float MODEL_LIGHT = 0.05f;
const vector3<float> SUN_IN_MODEL{-8000, 0, 20};

void render_face(int f, int n, bool stars, float* values) {
    const int channels = stars ? 3 : 1;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            const vec d = face_direction(f, n, row, column);
            const galaxy_ray_result r =
                march_galaxy_ray(SUN_IN_MODEL, {float(d.x), float(d.y), float(d.z)}, 40);
            float* out = &values[((size_t(f) * n + row) * n + column) * channels];
            if (stars)
                for (int c = 0; c < 3; ++c) out[c] = float(r.emission[c] * MODEL_LIGHT / DISPLAY_SCALE);
            else
                out[0] = float((1 - std::exp(-0.6 * r.tau)) / 0.6 * 0.004 / DISPLAY_SCALE);
        }
}

bool load_model(const char* model_path) {
    FILE* file = std::fopen(model_path, "rb");
    const bool loaded = file && read_galaxy_model(file);
    if (file) std::fclose(file);
    if (!loaded) {
        std::fprintf(stderr, "make_milkyway_maps: cannot read the galaxy model %s\n", model_path);
        return false;
    }
    init_bulge_profile_table();
    init_dust_transmittance_tables();
    return true;
}

// The model's smooth discs and halo light every direction, the galactic poles included, with
// about a quarter of the band's brightest light: drawn as it comes, the darkest sky would be a grey
// of about 21 / 255. The light common to every direction (each channel's least value over the whole
// sky) is taken off and what stands out above it is stretched so that the brightest light of the
// band keeps its level (one gain for every channel, from the largest channel's range), as the star
// clouds of a survey map stand out of a dark sky.
void take_off_common_light(std::vector<float>& values, int channels) {
    std::vector<float> low(size_t(channels), values[0]), high(size_t(channels), values[0]);
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t c = i % size_t(channels);
        low[c] = std::min(low[c], values[i]);
        high[c] = std::max(high[c], values[i]);
    }
    size_t widest = 0;
    for (size_t c = 1; c < size_t(channels); ++c)
        if (high[c] > high[widest]) widest = c;
    const float range = high[widest] - low[widest];
    const float gain = range > 0 ? high[widest] / range : 1;
    for (size_t i = 0; i < values.size(); ++i) values[i] = (values[i] - low[i % size_t(channels)]) * gain;
}

int write_map(const char* path, int n, bool stars, const char* model_path) {
    if (!load_model(model_path)) return 1;
    const int channels = stars ? 3 : 1;
    std::vector<float> values(size_t(6) * n * n * channels);
    std::vector<std::thread> threads;
    for (int f = 0; f < 6; ++f) threads.emplace_back(render_face, f, n, stars, values.data());
    for (std::thread& t : threads) t.join();
    take_off_common_light(values, channels);
    std::vector<unsigned char> content(4 + values.size() * 4);
    const int32_t size = n;
    std::memcpy(content.data(), &size, 4);
    std::memcpy(content.data() + 4, values.data(), values.size() * 4);
    uLongf packed_size = compressBound(uLong(content.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, content.data(), uLong(content.size()), 9) != Z_OK) return 1;
    FILE* file = std::fopen(path, "wb");
    if (!file) return 1;
    const unsigned char header[4] = {0, 0, 0, 0};
    bool ok = std::fwrite(header, 1, 4, file) == 4 &&
              std::fwrite(packed.data(), 1, packed_size, file) == packed_size;
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 1;
}

unsigned char to_byte(double linear) {
    const double v = std::clamp(linear, 0.0, 1.0);
    const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<unsigned char>(255 * e);
}

// The picture is kept bottom row first, as the image readers and writers hold it: memory row m is
// texture t = (m + 0.5) / height, colatitude 180 (1 - t); column c is s, longitude 180 + 360 (1 - s).
template <typename F>
int write_sphere_picture(const char* path, int width, int height, F&& colour) {
    image im;
    im.resize(width, height, 3);
    for (int m = 0; m < height; ++m)
        for (int c = 0; c < width; ++c) {
            const double theta = PI * (1 - (m + 0.5) / height);
            const double l = PI + 2 * PI * (1 - (c + 0.5) / width);
            const vec d{std::sin(theta) * std::cos(l), std::sin(theta) * std::sin(l), std::cos(theta)};
            colour(d, im.data + (size_t(m) * width + c) * 3);
        }
    const std::string failure = save_image_file(im, path);
    if (failure.empty()) return 0;
    std::fprintf(stderr, "make_milkyway_maps: cannot write %s: %s\n", path, failure.c_str());
    return 1;
}

// The infrared sees through the dust: the model's light from the Sun with the dust ten times thinner.
int write_infrared(const char* path, const char* model_path) {
    if (!load_model(model_path)) return 1;
    return write_sphere_picture(path, 1024, 512, [](vec d, unsigned char* out) {
        const galaxy_ray_result r =
            march_galaxy_ray(SUN_IN_MODEL, {float(d.x), float(d.y), float(d.z)}, 40, 0.1f);
        const double v = (r.emission[0] + r.emission[1] + r.emission[2]) / 30;
        out[0] = to_byte(v * 1.0);
        out[1] = to_byte(v * 0.75);
        out[2] = to_byte(v * 0.6);
    });
}

// The region around the centre as its galactic-centre background shows it: from 1500 pc towards the
// Sun, slightly north of the plane. Short steps keep the march's step pattern out of the picture.
// The background is added over the sky, so the light common to every direction is taken off and
// what stands out above it is scaled to a fifth of full scale.
int write_centre(const char* path, const char* model_path) {
    if (!load_model(model_path)) return 1;
    const vector3<float> observer{-1500, 0, 20};
    const auto light = [&](vec d) {
        return march_galaxy_ray(observer, {float(d.x), float(d.y), float(d.z)}, 3);
    };
    double low = 1, high = 0;
    for (int i = 1; i < 32; ++i)
        for (int j = 0; j < 64; ++j) {
            const double theta = PI * i / 32, l = 2 * PI * j / 64;
            const galaxy_ray_result r =
                light({std::sin(theta) * std::cos(l), std::sin(theta) * std::sin(l), std::cos(theta)});
            const double v = (r.emission[0] + r.emission[1] + r.emission[2]) / 3;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const double gain = high > low ? 0.2 / (high - low) : 1;
    return write_sphere_picture(path, 1024, 512, [&](vec d, unsigned char* out) {
        const galaxy_ray_result r = light(d);
        for (int k = 0; k < 3; ++k) out[k] = to_byte(gain * (r.emission[k] - low));
    });
}

// A sum of plane waves with wave numbers near 200 restricted to the unit sphere: an isotropic random
// field whose angular power peaks near that multipole.
int write_cmb(const char* path) {
    std::mt19937 random(1234);
    std::normal_distribution<double> gauss(0, 1);
    std::uniform_real_distribution<double> phase(0, 2 * PI);
    struct wave {
        vec k;
        double phase;
    };
    std::vector<wave> waves(600);
    for (wave& w : waves) {
        const double k = 200 + 40 * gauss(random);
        w.k = unit({gauss(random), gauss(random), gauss(random)}) * k;
        w.phase = phase(random);
    }
    const double norm = std::sqrt(2.0 / double(waves.size()));
    return write_sphere_picture(path, 1024, 512, [&](vec d, unsigned char* out) {
        double f = 0;
        for (const wave& w : waves) f += std::cos(w.k.x * d.x + w.k.y * d.y + w.k.z * d.z + w.phase);
        const double v = std::clamp(0.5 + 0.18 * f * norm, 0.0, 1.0);
        out[0] = static_cast<unsigned char>(255 * std::clamp(2 * v, 0.0, 1.0));
        out[1] = static_cast<unsigned char>(255 * std::clamp(1.6 * v - 0.3, 0.0, 1.0) * 0.8);
        out[2] = static_cast<unsigned char>(255 * std::clamp(1.4 - 1.6 * v, 0.0, 1.0));
    });
}

// Face-on map pixel (column, row) centre to model coordinates (galactic centre at the origin, the
// Sun at (-8000, 0)), inverting the program's map transform.
void map_pixel_to_model(int column, int row, double& x, double& y) {
    const double dx = -138.5, dy = -68, theta = std::atan2(-dy, -dx);
    const double k = std::sqrt(dx * dx + dy * dy) / 8000, c = k * std::cos(theta), s = k * std::sin(theta);
    const double dc = column + 0.5 - 256.5, dr = row + 0.5 - 295.5;
    x = (c * dc + s * dr) / (k * k);
    y = (-s * dc + c * dr) / (k * k);
}

double arm_strength(double x, double y, double shift) {
    const double r = std::sqrt(x * x + y * y);
    return (arm_factor(r * SUN_R / 8000, std::atan2(y, -x) + shift) - 1) / 3;
}

void put_map(FILE* file, bool dust) {
    const int32_t size = 512;
    std::fwrite(&size, 4, 1, file);
    std::fwrite(&size, 4, 1, file);
    std::vector<float> values(size_t(512) * 512);
    for (int row = 0; row < 512; ++row)
        for (int column = 0; column < 512; ++column) {
            double x, y;
            map_pixel_to_model(column, row, x, y);
            // Dust lanes run along the inner edges of the arms.
            values[size_t(row) * 512 + column] = float(arm_strength(x, y, dust ? 0.12 : 0));
        }
    std::fwrite(values.data(), 4, values.size(), file);
}

struct population {
    int count;
    double radial_scale, height_scale, arm_power;
};

// Star positions of one population, in the scene frame (parsecs), by rejection against the arms.
void put_star_list(FILE* file, const population& p, std::mt19937& random) {
    std::gamma_distribution<double> radius(2, p.radial_scale);
    std::exponential_distribution<double> height(1 / p.height_scale);
    std::uniform_real_distribution<double> unit(0, 1);
    const int32_t n = p.count;
    std::fwrite(&n, 4, 1, file);
    for (int i = 0; i < n;) {
        const double r = radius(random), phi = 2 * PI * unit(random);
        const double x = r * std::cos(phi), y = r * std::sin(phi);
        const double z = (unit(random) < 0.5 ? -1 : 1) * height(random);
        if (r > 15000 || unit(random) > std::pow(0.25 + 0.75 * arm_strength(x, y, 0), p.arm_power)) continue;
        const vector3<double> scene = MAT_GAL_TO_ECL * vector3<double>{x + 8000, y, z};
        const float xyz[3] = {float(scene.x), float(scene.y), float(scene.z)};
        std::fwrite(xyz, 4, 3, file);
        ++i;
    }
}

int write_model(const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return 1;
    put_map(file, false);
    put_map(file, true);
    std::mt19937 random(1234);
    // Lists by colour: white disc stars, young blue stars on the arms, yellow thick-disc stars, red
    // giants of the inner Galaxy.
    const population populations[4] = {
        {20000, 3800, 350, 1}, {10000, 3800, 100, 4}, {10000, 3800, 900, 0}, {10000, 1200, 400, 0}};
    for (const population& p : populations) put_star_list(file, p, random);
    return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "";
    if ((what == "stars" || what == "halpha") && argc == 5) {
        const int n = std::atoi(argv[3]);
        if (n < 64 || n > 2048 || n % 64 != 0) {
            std::fprintf(stderr, "make_milkyway_maps: N must be a multiple of 64 in 64..2048\n");
            return 2;
        }
        return write_map(argv[2], n, what == "stars", argv[4]);
    }
    if (what == "infrared" && argc == 4) return write_infrared(argv[2], argv[3]);
    if (what == "cmb" && argc == 3) return write_cmb(argv[2]);
    if (what == "model" && argc == 3) return write_model(argv[2]);
    if (what == "centre" && argc == 4) return write_centre(argv[2], argv[3]);
    std::fprintf(stderr, "usage: make_milkyway_maps stars|halpha OUTPUT N MODEL | cmb|model OUTPUT | "
                         "infrared|centre OUTPUT MODEL\n");
    return 2;
}
