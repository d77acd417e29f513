/*
 * Smooths each row of an equirectangular map with a wrapping box filter whose width grows toward
 * the poles. soften_map_poles chooses each row's window from its latitude, and average_row applies
 * it channel by channel in linear time using prefix sums.
 */
#include "gfx/map_poles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double EQUATOR_TEXELS = 2;

// The row of `width` pixels averaged over 2 * half + 1 of them, wrapping round.
void average_row(unsigned char* row, int width, int channels, int half, std::vector<int64_t>& sums) {
    const int64_t window = 2 * int64_t(half) + 1;
    for (int c = 0; c < channels; ++c) {
        sums.assign(size_t(width) + 1, 0);
        for (int x = 0; x < width; ++x) sums[size_t(x) + 1] = sums[size_t(x)] + row[size_t(x) * channels + c];
        const int64_t total = sums[size_t(width)];
        const auto prefix = [&](int64_t x) {  // the sum of the first x pixels, x taken round the row
            // Floor division, so x left of the row wraps: with width 8, x = -3 gives turns -1 and
            // -total + sums[5].
            const int64_t turns = x >= 0 ? x / width : -((-x + width - 1) / width);
            return turns * total + sums[size_t(x - turns * width)];
        };
        std::vector<unsigned char> out(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            const int64_t sum = prefix(int64_t(x) + half + 1) - prefix(int64_t(x) - half);
            // Adding half the window rounds to the nearest value instead of truncating.
            out[size_t(x)] = static_cast<unsigned char>((sum + window / 2) / window);
        }
        for (int x = 0; x < width; ++x) row[size_t(x) * channels + c] = out[size_t(x)];
    }
}

}  // namespace

void soften_map_poles(image& map) {
    if (!map.data || map.width < 3 || map.height < 1 || map.channels < 1) return;
    std::vector<int64_t> sums;
    const size_t stride = size_t(map.width) * size_t(map.channels);
    for (int y = 0; y < map.height; ++y) {
        const double colatitude = M_PI * (y + 0.5) / map.height;
        // Rows sit at their centres, so sin is never zero. At colatitude 30°, sin is 0.5, texels
        // is 4, half is lround(1.5) = 2, and the window is 5.
        const double texels = EQUATOR_TEXELS / std::sin(colatitude);
        // Rows spanning fewer than three texels, those near the equator, are left alone.
        if (!(texels >= 3)) continue;
        // Capped at the row width, so the window never exceeds one turn round the body.
        const int half = int(std::lround(std::min(texels, double(map.width)) / 2 - 0.5));
        average_row(map.data + size_t(y) * stride, map.width, map.channels, half, sums);
    }
}
