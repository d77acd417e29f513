#pragma once
// The galactic centre, whose scene position is core's (core/galactic_center_position.h): the scene
// objects of our galaxy and of the black hole, the deflection table of the black-hole lensing and the
// background picture of the region.
#include <cstdio>
#include <string>

#include "core/constants.h"
#include "core/lensing_profile.h"
#include "core/vector.h"
#include "formats/dropped_records.h"

// The black hole's length unit and the radius of the black sphere drawn over it, parsecs.
inline constexpr double BLACK_HOLE_UNIT = 0.08 * AU_IN_PC_EXACT;
inline constexpr double BLACK_HOLE_SPHERE = 6 * BLACK_HOLE_UNIT;

extern deflection_table ref_angles;

void add_sgr_a_star();
// Lines that hold two numbers extend the table; the bounds follow the first values read. The other
// lines but blank ones are dropped, counted for `path`; one that ends inside a line is said to be cut
// short.
dropped_records read_ref_angles(FILE* file, deflection_table& table, const std::string& path);
void load_ref_angles(const std::string& path);
void add_our_galaxy_object();
// The galactic-centre background texture, loaded on the first call (main thread, GL current); 0
// when missing.
unsigned galactic_center_background_texture();
