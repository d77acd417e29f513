/*
 * Paints glow sprites into one RGBA strip, one n x n square per colour. Each channel gets its own
 * core and outer radius, scaled by its share of the brightest channel, so a reddish colour has a
 * wider red halo and a tinted rim around a white centre.
 */
#include "gfx/glow_texture.h"

#include <algorithm>
#include <cmath>

#include "gfx/srgb_tables.h"

const float glow_colors[8][3] = {
    {1, 0.9033f, 0.7928f}, {1, 0.9588f, 0.9204f}, {0.9585f, 0.9448f, 1}, {1, 0.8008f, 0.5993f},
    {1, 0.9602f, 0.872f},  {1, 0.8985f, 0.745f},  {0.8207f, 0.9593f, 1}, {0.7708f, 0.9184f, 1},
};

namespace {

struct glow_radii {
    float core = 0;
    float outer = 0;
};

float glow_intensity(const glow_radii& r, float d, float falloff_exponent) {
    if (d <= r.core) return 1;
    // t falls from 1 at the core to 0 at the outer radius: with core 8 and outer 16, d = 12 gives
    // t = 0.5.
    const float t = 1 - (d - r.core) / (r.outer - r.core);
    if (t < 0) return 0;
    return srgb_encode(std::pow(t, falloff_exponent));
}

void draw_glow_sprite(image& im, int sprite, const vector3<float>& rgb, int n, float color_exponent,
                      float falloff_exponent) {
    const float color[3] = {rgb.x, rgb.y, rgb.z};
    const float strongest = std::max({color[0], color[1], color[2]});
    // Centre and radius are both n / 2 in integer division: 16 for n = 32.
    const float centre = float(n / 2), radius = centre;
    glow_radii radii[3];
    for (int c = 0; c < 3; ++c) {
        // An all-black colour counts every channel as strongest, so each gets the full radius;
        // negative components count as 0.
        const float ratio = strongest > 0 ? std::max(color[c], 0.0f) / strongest : 1;
        const float scale = std::pow(ratio, color_exponent);
        radii[c] = {scale * radius / 2, scale * radius};
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre));
            // Pixel (x, y) of sprite s sits at column s n + x of the strip, with the offset
            // computed in 64 bits.
            unsigned char* pixel = im.data + (int64_t(y) * im.width + int64_t(sprite) * n + x) * 4;
            float sum = 0;
            for (int c = 0; c < 3; ++c) {
                const float intensity = glow_intensity(radii[c], d, falloff_exponent);
                pixel[c] = (unsigned char)(255 * intensity);
                sum += intensity;
            }
            // Alpha is the summed intensity, so a pixel lit in any channel shows, and the core is
            // opaque.
            pixel[3] = (unsigned char)(255 * std::min(1.0f, sum));
        }
    }
}

}  // namespace

void make_glow_texture(image& im, const std::vector<vector3<float>>& colors, int n, float color_exponent,
                       float falloff_exponent) {
    im.resize(int(colors.size()) * n, n, 4);
    // An empty colour list or a non-positive n leaves no buffer, and nothing is drawn.
    if (!im.data) return;
    for (size_t sprite = 0; sprite < colors.size(); ++sprite)
        draw_glow_sprite(im, int(sprite), colors[sprite], n, color_exponent, falloff_exponent);
}

void make_glow_texture(image& im, int n, float color_exponent, float falloff_exponent) {
    std::vector<vector3<float>> colors;
    for (const float* c : glow_colors) colors.push_back({c[0], c[1], c[2]});
    make_glow_texture(im, colors, n, color_exponent, falloff_exponent);
}
