#pragma once
// A sky for the capture tests, painted in six colours, one per world axis direction, so that the
// colour of a pixel tells which way the view looked there.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "core/constants.h"
#include "core/vector.h"
#include "gfx/image.h"
#include "support/gl_test_context.h"

// +x red, -x cyan, +y green, -y magenta, +z blue, -z yellow.
inline rgba axis_colour(int axis, bool positive) {
    static const rgba colours[3][2] = {{{0, 255, 255, 255}, {255, 0, 0, 255}},
                                       {{255, 0, 255, 255}, {0, 255, 0, 255}},
                                       {{255, 255, 0, 255}, {0, 0, 255, 255}}};
    return colours[axis][positive ? 1 : 0];
}

// The colour of the sky in world direction d; false when d lies too near a cube edge to tell.
inline bool sky_colour(const vector3<double>& d, rgba& colour) {
    const double a[3] = {std::abs(d.x), std::abs(d.y), std::abs(d.z)};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i] > a[k]) k = i;
    for (int i = 0; i < 3; ++i)
        if (i != k && a[i] > 0.8 * a[k]) return false;
    const double v[3] = {d.x, d.y, d.z};
    colour = axis_colour(k, v[k] > 0);
    return true;
}

// The picture of the infrared Milky Way sphere that paints the sky in those colours: the sphere's
// texel (s, t) lies at longitude 360 (1 - s) and 180 (1 - t) degrees from its +z pole, turned half a
// turn about z and into the world by the galactic matrix, as the layer draws it.
inline image six_colour_sky_picture(int width, int height) {
    image im;
    im.resize(width, height, 3);
    const double deg = std::numbers::pi / 180;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const double lon = 360 * (1 - (i + 0.5) / width) * deg,
                         colat = 180 * (1 - (j + 0.5) / height) * deg;
            const vector3<double> p{-std::sin(colat) * std::cos(lon), -std::sin(colat) * std::sin(lon),
                                    std::cos(colat)};
            const vector3<double> d = MAT_GAL_TO_ECL * p;
            const double a[3] = {std::abs(d.x), std::abs(d.y), std::abs(d.z)}, v[3] = {d.x, d.y, d.z};
            int k = 0;
            for (int n = 1; n < 3; ++n)
                if (a[n] > a[k]) k = n;
            const rgba c = axis_colour(k, v[k] > 0);
            uint8_t* px = &im.data[(size_t(j) * size_t(width) + size_t(i)) * 3];
            px[0] = uint8_t(c.r);
            px[1] = uint8_t(c.g);
            px[2] = uint8_t(c.b);
        }
    return im;
}

inline rgba image_pixel(const image& im, int x, int y) {
    const size_t i = (size_t(y) * size_t(im.width) + size_t(x)) * size_t(im.channels);
    return {im.data[i], im.data[i + 1], im.data[i + 2], 255};
}
