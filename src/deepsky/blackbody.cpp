/*
 * Turns a temperature into a colour: the Planck radiance at each 5 nm row is weighted by the
 * colour-matching rows and summed into XYZ, which is scaled so that Y is 1. A fixed matrix then
 * gives linear sRGB, and a B-V colour index gives a temperature. build_blackbody_color_table
 * spaces class temperatures evenly in log T and puts boundaries at the log midpoints, and
 * temperature_class places a temperature among them by binary search. The shared star table is
 * built from the same builder before main runs.
 */
#include "deepsky/blackbody.h"

#include <algorithm>
#include <cmath>

namespace {

// CIE 1931 2-degree standard observer, x-bar, y-bar, z-bar, 380 nm to 780 nm in 5 nm steps, to four
// decimals (shared astro table cie1931_2deg_cmf_5nm.txt).
constexpr float color_matching[CMF_ROWS][3] = {
    {0.0014f, 0.0000f, 0.0065f}, {0.0022f, 0.0001f, 0.0105f}, {0.0042f, 0.0001f, 0.0201f},
    {0.0076f, 0.0002f, 0.0362f}, {0.0143f, 0.0004f, 0.0679f}, {0.0232f, 0.0006f, 0.1102f},
    {0.0435f, 0.0012f, 0.2074f}, {0.0776f, 0.0022f, 0.3713f}, {0.1344f, 0.0040f, 0.6456f},
    {0.2148f, 0.0073f, 1.0391f}, {0.2839f, 0.0116f, 1.3856f}, {0.3285f, 0.0168f, 1.6230f},
    {0.3483f, 0.0230f, 1.7471f}, {0.3481f, 0.0298f, 1.7826f}, {0.3362f, 0.0380f, 1.7721f},
    {0.3187f, 0.0480f, 1.7441f}, {0.2908f, 0.0600f, 1.6692f}, {0.2511f, 0.0739f, 1.5281f},
    {0.1954f, 0.0910f, 1.2876f}, {0.1421f, 0.1126f, 1.0419f}, {0.0956f, 0.1390f, 0.8130f},
    {0.0580f, 0.1693f, 0.6162f}, {0.0320f, 0.2080f, 0.4652f}, {0.0147f, 0.2586f, 0.3533f},
    {0.0049f, 0.3230f, 0.2720f}, {0.0024f, 0.4073f, 0.2123f}, {0.0093f, 0.5030f, 0.1582f},
    {0.0291f, 0.6082f, 0.1117f}, {0.0633f, 0.7100f, 0.0782f}, {0.1096f, 0.7932f, 0.0573f},
    {0.1655f, 0.8620f, 0.0422f}, {0.2257f, 0.9149f, 0.0298f}, {0.2904f, 0.9540f, 0.0203f},
    {0.3597f, 0.9803f, 0.0134f}, {0.4334f, 0.9950f, 0.0087f}, {0.5121f, 1.0000f, 0.0057f},
    {0.5945f, 0.9950f, 0.0039f}, {0.6784f, 0.9786f, 0.0027f}, {0.7621f, 0.9520f, 0.0021f},
    {0.8425f, 0.9154f, 0.0018f}, {0.9163f, 0.8700f, 0.0017f}, {0.9786f, 0.8163f, 0.0014f},
    {1.0263f, 0.7570f, 0.0011f}, {1.0567f, 0.6949f, 0.0010f}, {1.0622f, 0.6310f, 0.0008f},
    {1.0456f, 0.5668f, 0.0006f}, {1.0026f, 0.5030f, 0.0003f}, {0.9384f, 0.4412f, 0.0002f},
    {0.8544f, 0.3810f, 0.0002f}, {0.7514f, 0.3210f, 0.0001f}, {0.6424f, 0.2650f, 0.0000f},
    {0.5419f, 0.2170f, 0.0000f}, {0.4479f, 0.1750f, 0.0000f}, {0.3608f, 0.1382f, 0.0000f},
    {0.2835f, 0.1070f, 0.0000f}, {0.2187f, 0.0816f, 0.0000f}, {0.1649f, 0.0610f, 0.0000f},
    {0.1212f, 0.0446f, 0.0000f}, {0.0874f, 0.0320f, 0.0000f}, {0.0636f, 0.0232f, 0.0000f},
    {0.0468f, 0.0170f, 0.0000f}, {0.0329f, 0.0119f, 0.0000f}, {0.0227f, 0.0082f, 0.0000f},
    {0.0158f, 0.0057f, 0.0000f}, {0.0114f, 0.0041f, 0.0000f}, {0.0081f, 0.0029f, 0.0000f},
    {0.0058f, 0.0021f, 0.0000f}, {0.0041f, 0.0015f, 0.0000f}, {0.0029f, 0.0010f, 0.0000f},
    {0.0020f, 0.0007f, 0.0000f}, {0.0014f, 0.0005f, 0.0000f}, {0.0010f, 0.0004f, 0.0000f},
    {0.0007f, 0.0002f, 0.0000f}, {0.0005f, 0.0002f, 0.0000f}, {0.0003f, 0.0001f, 0.0000f},
    {0.0002f, 0.0001f, 0.0000f}, {0.0002f, 0.0001f, 0.0000f}, {0.0001f, 0.0000f, 0.0000f},
    {0.0001f, 0.0000f, 0.0000f}, {0.0001f, 0.0000f, 0.0000f}, {0.0000f, 0.0000f, 0.0000f},
};

// Planck's radiation constants in cgs units: 2hc^2 and hc/k (cm K).
constexpr float C1 = 1.1910428e-5f;
// With the wavelength in cm, C2 / (l T) has no unit; at 550 nm (5.5e-5 cm) and 5800 K it is about
// 4.51.
constexpr float C2 = 1.4387752f;

// Below this every weight underflows in single precision; a lower or unusable temperature is taken
// as this one, so that no NaN colour reaches a texture.
constexpr float COLDEST_BODY = 500;

}  // namespace

// A reference to the very array blackbody_xyz sums over, so callers see the same rows.
const float (&color_matching_table())[CMF_ROWS][3] {
    return color_matching;
}

// Filled during this file's dynamic initialisation; its 16 temperatures run from 2000 K to 40000
// K, each about 1.221 times the one before (20 to the power 1/15).
blackbody_color_table star_color_table = [] {
    blackbody_color_table table;
    build_blackbody_color_table(table, 2000, 40000, 16);
    return table;
}();

vector3<float> blackbody_xyz(float temperature) {
    // NaN fails the comparison and is replaced; +infinity passes it, so isfinite is what catches
    // it.
    if (!(temperature >= COLDEST_BODY) || !std::isfinite(temperature)) temperature = COLDEST_BODY;
    float x = 0, y = 0, z = 0;
    for (int i = 0; i < CMF_ROWS; ++i) {
        // Wavelength in cm from nanometres: row 0 is 380 nm = 3.8e-5 cm, row 80 is 780 nm.
        const float l = float(380 + 5 * i) * 1e-7f;
        const float l5 = (l * l) * (l * l) * l;
        // The factor 5 is the row spacing in nm; it cancels in the ratios returned below.
        const float w = 5 * (C1 / (l5 * (std::exp(C2 / (l * temperature)) - 1)));
        x += color_matching[i][0] * w;
        y += color_matching[i][1] * w;
        z += color_matching[i][2] * w;
    }
    // Dividing by Y leaves only the chromaticity, so the caller sets brightness; the clamp above
    // keeps Y from underflowing to zero.
    return {x / y, 1, z / y};
}

// Colours outside the sRGB gamut come out with components below 0 or above 1, and nothing here
// clips them.
vector3<float> xyz_to_linear_srgb(const vector3<float>& xyz) {
    return {3.2406f * xyz.x - 1.5372f * xyz.y - 0.4986f * xyz.z,
            -0.9689f * xyz.x + 1.8758f * xyz.y + 0.0415f * xyz.z,
            0.0557f * xyz.x - 0.2040f * xyz.y + 1.0570f * xyz.z};
}

// A B-V of 0.65 gives 7300 / 1.38, about 5290 K; there is no upper cap, so B-V = -0.70 gives about
// 243000 K.
float temperature_from_bv(float bv) {
    const float denominator = bv + 0.73f;
    // No positive denominator: bluer than any class, so the hottest.
    if (!(denominator > 0)) return HOTTEST_STAR;
    return 7300 / denominator;
}

void build_blackbody_color_table(blackbody_color_table& table, float t_min, float t_max, int n) {
    table.n = n;
    table.t_min = t_min;
    table.t_max = t_max;
    // A negative n leaves both vectors empty; n = 1 gives one class at t_min and no boundaries.
    table.temperatures.assign(size_t(std::max(n, 0)), 0);
    table.boundaries.assign(size_t(std::max(n - 1, 0)), 0);
    if (n < 2) {
        if (n == 1) table.temperatures[0] = t_min;
        return;
    }
    // Steps are taken in log10 T, so each class is a constant factor hotter than the one below.
    const float a = std::log10(t_min), b = std::log10(t_max);
    const float step = (b - a) / float(n - 1);
    for (int i = 0; i < n; ++i) {
        // A boundary is the geometric mean of its two neighbours: for the star table,
        // boundaries[0] = 2000 × 1.105 ≈ 2210 K, which lies between 2000 K and 2442 K.
        table.temperatures[size_t(i)] = float(std::pow(10.0, double(a + float(i) * step)));
        if (i < n - 1)
            table.boundaries[size_t(i)] = float(std::pow(10.0, double(a + (float(i) + 0.5f) * step)));
    }
}

// upper_bound finds the first boundary strictly above the temperature, so a value equal to a
// boundary goes to the upper class; 2300 K in the star table lies between 2210 and about 2698,
// which gives class 1.
int temperature_class(const blackbody_color_table& table, float temperature) {
    const auto end = std::upper_bound(table.boundaries.begin(), table.boundaries.end(), temperature);
    return int(end - table.boundaries.begin());
}
