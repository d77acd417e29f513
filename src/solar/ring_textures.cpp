/*
 * Builds the two 1-D textures the ring shaders sample: an optical-depth profile and a colour ramp.
 * Each is read from a data file and falls back to an even or grey profile on failure, so drawing
 * never lacks a texture. Both go to the GPU as full-float mipmap chains made by box_mean_levels,
 * and upload_levels is the one path to GL. The per-ring 2-D textures come through the texture
 * cache, using the global texture reduction.
 */
#include "solar/ring_textures.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/little_endian.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "gfx/image_files.h"
#include "gfx/srgb_tables.h"
#include "gfx/texture_cache.h"
#include "solar/particle_ring.h"

unsigned ring_tau_texture = 0;
unsigned ring_color_texture = 0;

namespace {

constexpr float TAU_MAX = 5;
constexpr float TAU_PLAUSIBLE = 1000;
constexpr float TAU_EVEN = 0.5f;  // in place of a damaged profile: a ring of middling density

// Builds a 1-D texture with one image per entry of `levels`. The maximum level is capped at the
// chain's last entry, so a chain cut short still forms a complete mipmap set.
void upload_levels(unsigned& texture, GLint internal_format, GLenum format, int channels,
                   const std::vector<std::vector<float>>& levels) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_1D, texture);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()) - 1);
    // Rows are float data of any width, so byte alignment keeps GL from expecting padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t j = 0; j < levels.size(); ++j) {
        // Each level's width is its float count divided by the channels; 6144 RGB floats give 2048
        // texels.
        const GLsizei width = GLsizei(levels[j].size() / size_t(channels));
        glTexImage1D(GL_TEXTURE_1D, GLint(j), internal_format, width, 0, format, GL_FLOAT, levels[j].data());
    }
    glBindTexture(GL_TEXTURE_1D, 0);
}

// Counts halvings down to one texel: 2048 gives 11, so the colour chain reaches a 1-texel level.
int full_chain_levels(int width) {
    int levels = 0;
    while (width > 1) width /= 2, ++levels;
    return levels;
}

}  // namespace

// Values above 5 saturate: a depth of 2.5 gives 0.5, 7 gives 1 and -1 gives 0.
float ring_tau_texel(float tau) {
    return std::min(TAU_MAX, std::max(0.0f, tau)) / TAU_MAX;
}

// Every level averages adjacent pairs, so an odd width drops its last texel. The loop stops once a
// level would be empty. For 2048 single-channel texels and 9 levels the chain holds widths 2048
// down to 4, ten entries in all.
std::vector<std::vector<float>> box_mean_levels(const std::vector<float>& base, int channels, int levels) {
    std::vector<std::vector<float>> chain{base};
    for (int j = 1; j <= levels; ++j) {
        const std::vector<float>& prev = chain.back();
        const size_t width = prev.size() / size_t(channels) / 2;
        if (width == 0) break;
        std::vector<float> next(width * size_t(channels));
        for (size_t i = 0; i < width; ++i)
            for (size_t c = 0; c < size_t(channels); ++c)
                next[i * size_t(channels) + c] =
                    0.5f * (prev[2 * i * size_t(channels) + c] + prev[(2 * i + 1) * size_t(channels) + c]);
        chain.push_back(std::move(next));
    }
    return chain;
}

bool read_ring_tau_file(const std::string& path, std::array<float, RING_TEXELS>& tau, open_failure* failure,
                        uintmax_t* size) {
    open_failure unused;
    const unique_file file(open_named_file(path, DATA_MAP_FILE, failure ? *failure : unused));
    if (!file) return false;
    // Taken right after opening, the bytes left are the file size; a negative result means unknown
    // and is stored as 0.
    const int64_t left = stream_bytes_left(file.get());
    if (size) *size = left < 0 ? 0 : uintmax_t(left);
    unsigned char bytes[4 * RING_TEXELS];
    // At most 8192 bytes are read, and a trailing partial value is ignored. Each 4-byte group is
    // read as a little-endian word and its bits are copied into the float.
    const size_t values = std::fread(bytes, 1, sizeof bytes, file.get()) / 4;
    for (size_t i = 0; i < values; ++i) {
        const uint32_t bits = get_u32(bytes + 4 * i);
        std::memcpy(&tau[i], &bits, 4);
    }
    return true;
}

std::string ring_tau_fault(uintmax_t bytes, const std::array<float, RING_TEXELS>& tau) {
    // The size check comes first, so a short file's leftover array values are never judged as
    // data.
    if (bytes != 4 * uintmax_t(RING_TEXELS))
        return std::to_string(bytes) + " bytes where " + std::to_string(4 * RING_TEXELS) + " are expected";
    for (size_t i = 0; i < tau.size(); ++i)
        // Depths are a few units at most: anything far outside is not a depth.
        if (!std::isfinite(tau[i]) || std::fabs(tau[i]) > TAU_PLAUSIBLE)
            return "value " + std::to_string(i) + " is not an optical depth";
    return {};
}

// Any fault replaces the entire profile with TAU_EVEN, including values a short file did read, and
// prints one line.
void load_ring_tau(const std::string& path, std::array<float, RING_TEXELS>& tau) {
    std::string fault;
    open_failure failure;
    uintmax_t bytes = 0;
    if (!read_ring_tau_file(path, tau, &failure, &bytes)) {
        fault = "cannot be opened (" + failure.why + ")";
        // Usually the whole data set is not where the settings say: name the directory and what named it.
        if (failure.missing) fault += "; " + directory_source(DIR_DATA);
    } else {
        fault = ring_tau_fault(bytes, tau);
    }
    if (fault.empty()) return;
    tau.fill(TAU_EVEN);
    report_file_problem(path, fault + ": Saturn's rings are drawn with an even optical depth");
}

int ring_color_column(int texel, int width) {
    // Maps texel 0 to column 0 and texel 2047 to the last column; at width 1000, texel 1024 gives
    // int(499.74) = 499.
    return int(float(texel) / (RING_TEXELS - 1) * float(width - 1));
}

std::vector<float> ring_colors_from_image(const image& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.channels <= 0 || !image_is_consistent(picture))
        return grey_ring_colors();
    init_srgb_tables();
    std::vector<float> colors(3 * RING_TEXELS);
    const int n = picture.channels;
    for (int l = 0; l < RING_TEXELS; ++l) {
        // Only the first row is sampled: `picture.data` is offset by column times channels and
        // never by row.
        const unsigned char* pixel = picture.data + size_t(ring_color_column(l, picture.width)) * size_t(n);
        for (int c = 0; c < 3; ++c) {
            // With fewer than three channels, channel 0 feeds all three components, so a grey or
            // grey-alpha picture gives grey.
            const unsigned char v = pixel[n >= 3 ? c : 0];
            // Bytes are decoded from sRGB to linear through the shared table, which
            // init_srgb_tables fills first.
            colors[size_t(3 * l + c)] = srgb_decode_table[srgb_table_index(v / 255.0f)];
        }
    }
    return colors;
}

std::vector<float> grey_ring_colors() {
    std::vector<float> colors(3 * RING_TEXELS);
    for (int l = 0; l < RING_TEXELS; ++l) {
        // Runs from 0.3 at the inner edge to 0.6 at the outer edge.
        const float grey = 0.3f + 0.3f * float(l) / (RING_TEXELS - 1);
        for (int c = 0; c < 3; ++c) colors[size_t(3 * l + c)] = grey;
    }
    return colors;
}

std::vector<float> load_ring_colors(const std::string& path) {
    image picture;
    std::string fault;
    open_failure failure;
    // Both a false return and an img_err exception end in the same fault text, so either path
    // falls back to grey.
    try {
        if (!load_image(picture, path, failure))
            fault = failure.why.empty() ? "cannot be read as a picture"
                                        : "cannot be opened (" + failure.why + ")";
    } catch (const img_err&) {
        fault = "cannot be read as a picture";
    }
    if (fault.empty() &&
        (picture.width <= 0 || picture.height <= 0 || picture.channels <= 0 || !image_is_consistent(picture)))
        fault = "holds no picture";
    if (fault.empty()) return ring_colors_from_image(picture);
    // A missing picture is a choice of the data set; one that is there and does not read is damage.
    if (!failure.missing) report_file_problem(path, fault + ": Saturn's rings are drawn grey");
    return grey_ring_colors();
}

void load_saturn_ring_textures() {
    std::array<float, RING_TEXELS> tau{};
    load_ring_tau(make_path(directories[DIR_DATA], "saturn_ring_tau.dat"), tau);
    std::vector<float> base(RING_TEXELS);
    std::transform(tau.begin(), tau.end(), base.begin(), ring_tau_texel);
    // RING_TAU_LEVELS halvings give levels 2048 down to 4 texels.
    upload_levels(ring_tau_texture, GL_R32F, GL_RED, 1, box_mean_levels(base, 1, RING_TAU_LEVELS));

    const std::vector<float> colors = load_ring_colors(make_path(directories[DIR_DATA], "saturn_rings.png"));
    // The colour chain halves all the way down to a single texel.
    upload_levels(ring_color_texture, GL_RGB32F, GL_RGB, 3,
                  box_mean_levels(colors, 3, full_chain_levels(RING_TEXELS)));
}

void load_ring_texture(particle_ring& ring, int reduction) {
    ring.texture = int32_t(load_texture_file(ring.texture_file, reduction, false));
}

void load_all_ring_textures() {
    // Each ring in ring_list is loaded with the global texture reduction setting.
    for (particle_ring& ring : ring_list)
        load_ring_texture(ring, global_settings.performance.texture_reduction);
}
