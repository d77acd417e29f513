/*
 * Holds the small bodies' table and answers lookups by index. An index the table lacks gives 0,
 * 0.0 or a zero vector.
 */
#include "core/small_body_records.h"

#include <cmath>

#include "core/special_small_bodies.h"

vector_map<small_object> small_objects;

int find_small_object_index(const std::string& key) {
    return small_objects.find(key);
}

int small_object_count() {
    return small_objects.size();
}

int small_object_type(int i) {
    return small_objects.contains(i) ? small_objects[i].type : 0;
}

double small_object_orbit_size_au(int i) {
    return small_objects.contains(i) ? small_objects[i].orbit_size : 0.0;
}

double small_object_perihelion_au(int i) {
    if (!small_objects.contains(i)) return 0.0;
    const orbit_elements& orbit = small_objects[i].orbit;
    // Perihelion distance is a |1 - e|; for example, a = 2.77 and e = 0.08 give 2.5484 AU.
    return orbit.a * std::abs(1 - orbit.e);
}

vector3<double> get_small_object_radii(int index) {
    if (!small_objects.contains(index)) return {};
    // Radii come from the built-in special-body list, chosen by the record's builtin_row. A row
    // outside that list gives zeros.
    const int row = small_objects[index].builtin_row;
    const auto rows = special_small_bodies();
    if (row < 0 || row >= int(rows.size())) return {};
    const special_small_body& b = rows[size_t(row)];
    return {b.a, b.b, b.c};
}

vector3<double> small_body_position_au(int i) {
    return small_objects.contains(i) ? small_objects[i].orbit.position : vector3<double>{};
}
