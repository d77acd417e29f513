/*
 * Sets the base orientation, a unit quaternion held under the scene lock, from a text file of four
 * numbers w x y z, then archives it as a command and refreshes the selection flags. Reading first
 * resets it to identity, and read_base_cfg assigns only on success, so a missing, short or
 * degenerate file leaves identity in place.
 */
#include "app/base_orientation.h"

#include <cmath>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/file_open.h"
#include "formats/locks.h"
#include "script/exec_calls.h"
#include "script/selection.h"

bool read_base_cfg(FILE* file) {
    float w, x, y, z;
    if (std::fscanf(file, "%f %f %f %f", &w, &x, &y, &z) != 4) return false;
    // The norm is taken in double, so the squares of large floats do not overflow; for example "0
    // 0 0 2" gives n = 2 and the stored value {0, 0, 0, 1}.
    const double n = std::sqrt(double(w) * w + double(x) * x + double(y) * y + double(z) * z);
    // A zero or non-finite quaternion would spread NaN through every view and display machine.
    if (!std::isfinite(n) || n == 0) return false;
    const double inv = 1 / n;
    const std::lock_guard lock(scene_lock());
    base_orientation = {w / n, x * inv, y * inv, z * inv};
    return true;
}

void post_base_orientation(const quaternion<double>& q) {
    {
        const std::lock_guard lock(scene_lock());
        base_orientation = q;
    }
    archive_quaternion_command(COMMAND_BASE_ORIENTATION, q);
    update_selection_flags();
}

void read_and_post_base_orientation() {
    {
        const std::lock_guard lock(scene_lock());
        base_orientation = {1, 0, 0, 0};
    }
    if (unique_file file{fopen_utf8(base_cfg_name, "rt")}) read_base_cfg(file.get());
    post_base_orientation(get_base_orientation());
}
