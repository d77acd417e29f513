/*
 * Holds the S-star table and its frame. A star's scene position is its orbit position turned by
 * that frame, plus the galactic centre.
 */
#include "core/s_star_records.h"

#include "core/galactic_center_position.h"

std::vector<S_star> s_stars;
matrix3<double> s_star_frame = matrix3<double>::identity();

vector3<double> get_s_star_position(int index) {
    if (index < 0 || size_t(index) >= s_stars.size()) return galactic_center_position();
    return s_star_frame * s_stars[size_t(index)].orbit.position + galactic_center_position();
}
