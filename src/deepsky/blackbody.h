#pragma once
// The colour of a black body: its Planck spectrum weighed with the CIE 1931 colour-matching
// functions into XYZ, and XYZ turned into linear sRGB; the temperature classes that star-like
// objects are coloured by. Pure, any thread.
#include <vector>

#include "core/vector.h"

constexpr int CMF_ROWS = 81;
// The hottest class's temperature, given to a colour index bluer than the formula reaches.
constexpr float HOTTEST_STAR = 40000;

// Classes of temperature, spaced evenly in log T, each with one sprite colour.
struct blackbody_color_table {
    int n = 0;
    float t_min = 0, t_max = 0;
    std::vector<float> temperatures;  // n class temperatures
    std::vector<float> boundaries;    // n - 1: between class i and i + 1
};

// 16 classes from 2000 K to 40000 K, shared by every star-like object.
extern blackbody_color_table star_color_table;

// The compiled colour-matching rows, x-bar, y-bar, z-bar, from 380 nm in 5 nm steps.
const float (&color_matching_table())[CMF_ROWS][3];

// (X / Y, 1, Z / Y) of a black body at `temperature` kelvin; a temperature below 500 K, or one that
// is not finite, is taken as 500 K.
vector3<float> blackbody_xyz(float temperature);
// The sRGB matrix rounded to four decimals; neither clamped nor normalised.
vector3<float> xyz_to_linear_srgb(const vector3<float>& xyz);
// 7300 / (B-V + 0.73) kelvin; HOTTEST_STAR when the denominator is not positive.
float temperature_from_bv(float bv);
void build_blackbody_color_table(blackbody_color_table& table, float t_min, float t_max, int n);
// The number of boundaries at or below the temperature: 0 .. n - 1.
int temperature_class(const blackbody_color_table& table, float temperature);
