/*
 * Holds the star table and answers position and luminosity by index, with zero values outside it.
 */
#include "core/star_records.h"

std::vector<kvl_star> stars;

void kvl_star::set_key(const std::string& k) {
    key = k;
    // Setting the key through set_key keeps the "_L" and "_S" keys in step with it.
    name_key = k + "_L";
    designation_key = k + "_S";
}

int star_count() {
    return int(stars.size());
}

vector3<double> star_object_position(int star) {
    return star >= 0 && star < star_count() ? stars[size_t(star)].position : vector3<double>{};
}

float star_luminosity(int star) {
    return star >= 0 && star < star_count() ? stars[size_t(star)].luminosity : 0;
}
