#pragma once
// How a minor body with a built-in row looks without shaders: its black-body colour, its albedo or
// the minor-planet map, and the fixed-function material they make.
#include <array>

struct small_object;
struct special_small_body;

// The specular colour of every body material.
inline constexpr float body_specular_color[4] = {0, 0, 0, 1};

// The body's built-in row, nullptr without one.
const special_small_body* builtin_row_of(const small_object& body);
// The encoded sRGB colour of a black body of 7300 / (colour index + 0.73) K.
std::array<float, 3> small_body_color(double color_index);
// The lit material of body `index`; nothing for a body without a built-in row.
void set_small_body_material(int index);
