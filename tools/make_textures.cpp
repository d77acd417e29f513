// The image steps of the default data set, through Kovalu's own image readers and writers.
// usage: make_textures copy INPUT OUTPUT        re-encode (format by extension), checking the input
//        make_textures ring INPUT OUTPUT        a ring picture (inner edge at column 0) as one RGBA
//                                               strip: the mean of its rows, alpha from brightness
//        make_textures uranus_rings OUTPUT      the narrow rings of Uranus as an RGBA strip
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "gfx/image.h"
#include "gfx/image_files.h"

namespace {

bool load(image& im, const char* path) {
    open_failure failure;
    try {
        if (load_image(im, path, failure) && im.width > 0 && im.height > 0) return true;
    } catch (const img_err& error) {
        std::fprintf(stderr, "make_textures: %s: %s\n", path, error.message);
        return false;
    }
    std::fprintf(stderr, "make_textures: cannot read %s%s%s\n", path, failure.why.empty() ? "" : ": ",
                 failure.why.c_str());
    return false;
}

bool save(const image& im, const char* path) {
    const std::string failure = save_image_file(im, path);
    if (failure.empty()) return true;
    std::fprintf(stderr, "make_textures: cannot write %s: %s\n", path, failure.c_str());
    return false;
}

// Maps below this many rows crash the mipmap upload of Mesa's software renderer under
// AddressSanitizer here (a 128 x 128 map after the planets' maps); every image made here has at least
// as many.
constexpr int smallest_map_rows = 256;

// Every row of the strip is the same, so whichever row a reader takes as the first one is right; as
// many rows as the smallest map below (identical rows cost little in a PNG).
constexpr int strip_rows = smallest_map_rows;

void fill_strip_rows(image& strip) {
    const int64_t row_bytes = int64_t(strip.width) * strip.channels;
    for (int y = 1; y < strip.height; ++y) std::memcpy(strip.data + y * row_bytes, strip.data, row_bytes);
}

bool ring_strip(const char* input, const char* output) {
    image source;
    if (!load(source, input)) return false;
    image strip;
    strip.resize(source.width, strip_rows, 4);
    const int channels = source.channels;
    for (int x = 0; x < source.width; ++x) {
        double sum[3] = {0, 0, 0};
        for (int y = 0; y < source.height; ++y) {
            const unsigned char* pixel = source.data + (int64_t(y) * source.width + x) * channels;
            for (int c = 0; c < 3; ++c) sum[c] += pixel[channels >= 3 ? c : 0];
        }
        unsigned char* out = strip.data + int64_t(x) * 4;
        int brightest = 0;
        for (int c = 0; c < 3; ++c) {
            out[c] = static_cast<unsigned char>(sum[c] / source.height + 0.5);
            brightest = std::max<int>(brightest, out[c]);
        }
        // Gaps are dark in the picture; they let the planet and the stars through.
        out[3] = static_cast<unsigned char>(std::min(255, brightest * 2));
    }
    fill_strip_rows(strip);
    return save(strip, output);
}

// Radii (km) and widths (km) of Uranus' narrow rings 6, 5, 4, alpha, beta, eta, gamma, delta, lambda
// and epsilon (NASA Uranian Rings Fact Sheet, widths inside its ranges), drawn over 1.487 .. 2.001
// Uranus radii.
struct narrow_ring {
    double radius_km;
    double width_km;
    double opacity;
};
constexpr narrow_ring uranus_narrow_rings[] = {
    {41837, 1.5, 0.3},  {42234, 2, 0.3},  {42571, 2.5, 0.3}, {44718, 7, 0.4},  {45661, 8, 0.4},
    {47176, 1.6, 0.25}, {47627, 3, 0.35}, {48300, 5, 0.4},   {50023, 2, 0.15}, {51149, 58, 0.8},
};
constexpr double uranus_radius_km = 25559;
constexpr double uranus_ring_inner = 1.487, uranus_ring_outer = 2.001;
constexpr int uranus_ring_texels = 2048;

bool uranus_rings(const char* output) {
    image strip;
    strip.resize(uranus_ring_texels, strip_rows, 4);
    const double inner_km = uranus_ring_inner * uranus_radius_km;
    const double texel_km = (uranus_ring_outer - uranus_ring_inner) * uranus_radius_km / uranus_ring_texels;
    for (int x = 0; x < uranus_ring_texels; ++x) {
        const double from = inner_km + x * texel_km, to = from + texel_km;
        double cover = 0;
        for (const narrow_ring& ring : uranus_narrow_rings) {
            // The outermost ring reaches past the outer edge; its part there lands on the last texel.
            const double lo = ring.radius_km - ring.width_km / 2;
            const double hi = x == uranus_ring_texels - 1 ? 1e9 : ring.radius_km + ring.width_km / 2;
            const double overlap = std::max(0.0, std::min(to, hi) - std::max(from, lo));
            cover += ring.opacity * std::min(1.0, overlap / texel_km);
        }
        cover = std::min(1.0, cover * 3);
        unsigned char* out = strip.data + int64_t(x) * 4;
        out[0] = out[1] = out[2] = 150;
        out[3] = static_cast<unsigned char>(cover * 255 + 0.5);
    }
    fill_strip_rows(strip);
    return save(strip, output);
}

// Equirectangular maps span 360 by 180 degrees: a narrower map gets its columns repeated, and a small
// one is enlarged to `smallest_map_rows`.
void widen_to_equirectangular(image& im) {
    const int rows = std::max(im.height, smallest_map_rows);
    const int columns = std::max(im.width * rows / std::max(im.height, 1), 2 * rows);
    if (im.width <= 0 || im.height <= 0 || (rows == im.height && columns == im.width)) return;
    image widened;
    widened.resize(columns, rows, im.channels);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int64_t source = int64_t(y) * im.height / rows * im.width + int64_t(x) * im.width / columns;
            std::memcpy(widened.data + (int64_t(y) * columns + x) * im.channels,
                        im.data + source * im.channels, size_t(im.channels));
        }
    im = std::move(widened);
}

bool copy_image(const char* input, const char* output) {
    image im;
    if (!load(im, input)) return false;
    widen_to_equirectangular(im);
    return save(im, output);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string step = argc > 1 ? argv[1] : "";
    bool done = false;
    if (step == "copy" && argc == 4)
        done = copy_image(argv[2], argv[3]);
    else if (step == "ring" && argc == 4)
        done = ring_strip(argv[2], argv[3]);
    else if (step == "uranus_rings" && argc == 3)
        done = uranus_rings(argv[2]);
    else {
        std::fprintf(stderr,
                     "usage: make_textures copy INPUT OUTPUT | ring INPUT OUTPUT | uranus_rings OUTPUT\n");
        return 2;
    }
    return done ? 0 : 1;
}
