#pragma once
// The S stars: their catalogue read into their records (core/s_star_records.h), their step of the
// position update and their orbit curves. Loaded and read on the main thread.
#include <cstdio>
#include <string>
#include <vector>

#include "core/matrix3.h"
#include "core/s_star_records.h"
#include "core/space_curves.h"
#include "formats/paths.h"

inline constexpr double S_STAR_ARCSEC_IN_PC = 0.038785094488762877;  // at 8000 pc
inline constexpr int S_STAR_ORBIT_POINTS = 1000;

matrix3<double> make_s_star_frame();
// The temperature a star without one gets from its spectral letter.
float s_star_letter_temperature(char letter);
// One record's values into a star; false when there are not nine or one is not a number.
bool s_star_from_values(const std::string& name, const std::vector<std::string>& values, S_star& star);
// 1 for a record (star filled, or `ok` false when it is to be skipped), -1 at the end of the file.
int read_s_star_record(FILE* file, S_star& star, bool& ok);

// The star-brightness reference of the space view, stored when the S stars are loaded.
float s_star_brightness_reference();

void s_star_update_position(S_star& star, double jd);
// The S stars' step of the position update: every orbit at jd.
void update_s_star_positions(double jd);
// The closed orbit as `count` points in the scene frame, or for e >= 1 the points of the branch.
void s_star_orbit_points(space_curve& curve, int count);
void s_star_orbit_curve_points(space_curve& curve);
void update_s_star_selection();
bool is_s_star_selected(int index);
void load_s_stars(const directory_slot& data);
