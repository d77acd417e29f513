#pragma once
// The names of the Sun, the Moon, the planets and the other satellites seen from the ground: up and
// to the right of the body's disc, at a constant apparent size, faded with the body. Main thread,
// context current, the view's sky model-view loaded.
#include <optional>
#include <string>

#include "core/vector.h"
#include "solar/body_name_styles.h"

struct kvl_draw_struct;

struct body_name_placement {
    vector3<double> anchor;  // the body's point on the drawing sphere
    double offset = 0;       // along the diagonal, drawing-sphere units
    float fade = 1;
};

// Nothing for a hidden or unnamed body; `radius` is the drawing sphere's.
std::optional<body_name_placement> sun_name_placement(const kvl_draw_struct& draw, double radius);
std::optional<body_name_placement> moon_name_placement(const kvl_draw_struct& draw, double radius);
std::optional<body_name_placement> planet_name_placement(const kvl_draw_struct& draw, int planet,
                                                         double radius);
std::optional<body_name_placement> satellite_name_placement(const kvl_draw_struct& draw, int satellite,
                                                            double radius);
// v: the body's apparent size, f: three pixels; nothing below a hundredth of f.
std::optional<float> satellite_name_fade(double v, double f);

void draw_body_name(const kvl_draw_struct& draw, const body_name_placement& place, const std::string& key,
                    const body_name_style& style);
// Planetarium view: the names of the Sun, a planet, the Moon and any other satellite.
void draw_sun_name(const kvl_draw_struct& draw);
void draw_planet_name(const kvl_draw_struct& draw, int planet);
void draw_moon_name(const kvl_draw_struct& draw);
void draw_satellite_name(const kvl_draw_struct& draw, int satellite, double radius);
