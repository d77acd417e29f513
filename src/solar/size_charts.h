#pragma once
// The three size-comparison charts of the chart sub-mode: the planets, eight trans-Neptunian objects
// and five stars side by side as lit spheres with a title and captions. The overlay of the sub-mode
// sets up the frame; the charts read the body tables at each frame. Main thread,
// context current, inside the frame.
#include <array>
#include <string>

#include "core/vector.h"

struct kvl_draw_struct;

inline constexpr int CHART_PLANETS = 8;
inline constexpr int CHART_SATURN = 5;
inline constexpr int CHART_EARTH = 2;
inline constexpr int CHART_MARS = 3;
inline constexpr int CHART_PLUTO = 8;
inline constexpr int CHART_RING_RADII = 30, CHART_RING_ANGLES = 181;

// A ring as the planets chart reads it: its outer radius in planet radii, its grid of 30 radial rows
// of 181 points in the ring plane (planet radii, row-major), one texture coordinate per row.
struct chart_ring {
    float outer_radius = 1;
    const vector3<float>* vertices = nullptr;
    const float* tex_coords = nullptr;
    unsigned texture = 0;
};

struct chart_planet {
    std::string key;    // the UI key of its name
    double radius = 0;  // km
    double flattening = 0;
    unsigned texture = 0;
    int rotation = -1;  // entry of the body-rotation table
    bool has_ring = false;
    chart_ring ring;
};

// Slot widths in Saturn radii: twice the radius (times the ring's outer factor), never below 1.2
// for the four inner planets and 1.5 for the outer four.
std::array<double, CHART_PLANETS> planet_chart_slots(const std::array<double, CHART_PLANETS>& radius,
                                                     const std::array<double, CHART_PLANETS>& ring_factor,
                                                     double saturn_radius);
// How far the second row of the trans-Neptunian chart drops besides its 2 units: 1 - r / p.
double tno_row_offset(double reference_radius, double pluto_radius);
// A black body's linear colour divided by its largest component.
vector3<float> chart_star_color(float temperature);

// n = 0 the planets, 1 the trans-Neptunian objects, 2 the stars; any other value draws nothing.
void draw_3d_chart(const kvl_draw_struct& context, int n);
void draw_chart_planets(const kvl_draw_struct& context);
void draw_chart_tnos(const kvl_draw_struct& context);
void draw_chart_stars(const kvl_draw_struct& context);
// A ring lit by the direction of GL light 0, in the current frame.
void draw_chart_ring(const chart_ring& ring);
