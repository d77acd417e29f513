#pragma once
// The body-rotation table: one entry per body drawn with its real orientation, appended while the
// bodies load (the nine planets, then the loaded satellites and small bodies of the rotation keys)
// and evaluated for the current time. Written and read on the main thread only: time changes asked
// for on other threads wait as the pending time until the frame applies them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/matrix3.h"
#include "core/time_refresh.h"

enum rotation_family : int { ROTATION_PLANET = 0, ROTATION_SATELLITE = 1, ROTATION_SMALL_BODY = 2 };

struct orientation {
    int32_t family = ROTATION_PLANET;
    int32_t type = 0;
    matrix3<double> body = matrix3<double>::identity();  // scene vectors to body-fixed coordinates
    matrix3<double> pole = matrix3<double>::identity();  // scene vectors to the body's equator frame
};

extern std::vector<orientation> body_rotations;
extern std::map<std::string, int> body_rotation_keys;
// The first-evaluation flag and the JD of the last evaluation of the table.
extern refresh_gate rotation_refresh;

// Appends an entry (matrices stale until the next evaluation) and maps the key to it; returns its index.
int append_body_rotation(int family, int type, const std::string& key);

// Recomputes one entry; an index outside the table does nothing.
void update_body_rotation(int index, double jd_tt);
// Recomputes every entry when the time moved by at least 0.01 s (always the first time).
void update_body_rotations(double jd_tt);

// -1 when the key was never loaded.
int rotation_index_of(const std::string& key);

// The body matrix (with_spin) or the pole matrix of an entry; the identity for an index outside the table.
const matrix3<double>& get_rotation_matrix(int index, bool with_spin);
