/*
 * Holds the maser source table and an index-checked position lookup.
 */
#include "core/maser_source_records.h"

std::vector<KESO_OBJ> keso_objects;

vector3<float> maser_source_position(int source) {
    if (source < 0 || size_t(source) >= keso_objects.size()) return {};
    return keso_objects[size_t(source)].position;
}
