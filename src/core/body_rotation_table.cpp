/*
 * Keeps one orientation per loaded body in a vector, indexed by the value append_body_rotation
 * returns, with a name-to-index map for lookups. update_body_rotations re-evaluates every entry
 * only when rotation_refresh reports that the time has moved, and evaluate dispatches on the
 * family. get_rotation_matrix returns references into the vector, which a later append may
 * invalidate.
 */
#include "core/body_rotation_table.h"

#include "core/body_orientation.h"

std::vector<orientation> body_rotations;
std::map<std::string, int> body_rotation_keys;
refresh_gate rotation_refresh;

namespace {

void evaluate(orientation& entry, double jd_tt) {
    orientation_matrices m;
    switch (entry.family) {
    case ROTATION_PLANET:
        m = planet_orientation(entry.type, jd_tt);
        break;
    case ROTATION_SATELLITE:
        m = satellite_orientation(entry.type, jd_tt);
        break;
    case ROTATION_SMALL_BODY:
        m = small_object_orientation(entry.type, jd_tt);
        break;
    default:
        // An unknown family keeps its previous matrices, which are the identity when the entry is
        // first appended.
        return;
    }
    entry.pole = m.pole;
    entry.body = m.body;
}

bool inside(int index) {
    return index >= 0 && size_t(index) < body_rotations.size();
}

}  // namespace

int append_body_rotation(int family, int type, const std::string& key) {
    orientation entry;
    entry.family = family;
    entry.type = type;
    body_rotations.push_back(entry);
    const int index = int(body_rotations.size()) - 1;
    // A repeated key is remapped to the newest entry, and the older entry stays in the table.
    body_rotation_keys[key] = index;
    return index;
}

void update_body_rotation(int index, double jd_tt) {
    if (inside(index)) evaluate(body_rotations[size_t(index)], jd_tt);
}

void update_body_rotations(double jd_tt) {
    if (!refresh_due(rotation_refresh, jd_tt)) return;
    for (orientation& entry : body_rotations) evaluate(entry, jd_tt);
}

int rotation_index_of(const std::string& key) {
    const auto found = body_rotation_keys.find(key);
    return found == body_rotation_keys.end() ? -1 : found->second;
}

const matrix3<double>& get_rotation_matrix(int index, bool with_spin) {
    // A static, so the reference returned for a bad index outlives the call.
    static const matrix3<double> identity = matrix3<double>::identity();
    if (!inside(index)) return identity;
    const orientation& entry = body_rotations[size_t(index)];
    return with_spin ? entry.body : entry.pole;
}
