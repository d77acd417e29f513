#pragma once
// The colour key and text size of a body's name, per class of body.
#include <string>

struct small_object;

struct body_name_style {
    const char* color_key;
    float size;
};

body_name_style sun_name_style();
// The Moon's style, or that of any other satellite.
body_name_style satellite_name_style(bool is_moon);
// Planets 0 to 7, then Pluto.
body_name_style planet_name_style(int planet);
// The dwarf-planet flag comes before the interstellar type.
body_name_style small_object_name_style(const small_object& body);
