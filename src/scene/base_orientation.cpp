#include "scene/base_orientation.h"

#include <cmath>
#include <mutex>
#include <string>

#include "formats/command_ids.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "script/scan_text.h"

bool read_base_cfg(FILE* file) {
    std::string text;
    {
        // Says so when the file ends inside a line.
        const key_data_file_scope cut(base_cfg_name);
        for (std::string line; read_text_line(file, line);) text += line + '\n';
    }
    text_scanner numbers(text);
    float w, x, y, z;
    if (!(numbers.read_float(w) && numbers.read_float(x) && numbers.read_float(y) && numbers.read_float(z) &&
          numbers.at_end()))
        return false;
    const double n = std::sqrt(double(w) * w + double(x) * x + double(y) * y + double(z) * z);
    // A zero or non-finite quaternion would spread NaN through every view and display machine.
    if (!std::isfinite(n) || n == 0) return false;
    const double inv = 1 / n;
    const std::lock_guard lock(scene_lock());
    base_orientation = {w / n, x * inv, y * inv, z * inv};
    return true;
}

void post_base_orientation(const quaternion<double>& q) {
    post_orientation(base_orientation, COMMAND_BASE_ORIENTATION, q);
}

void read_and_post_base_orientation() {
    {
        const std::lock_guard lock(scene_lock());
        base_orientation = {1, 0, 0, 0};
    }
    // The file is optional; one that is there but unusable is told.
    const unique_file file =
        open_if_present(base_cfg_name, TEXT_FILE, "the base orientation stays the identity");
    if (file && !read_base_cfg(file.get()))
        report_file_problem(base_cfg_name, "not four numbers w x y z of a quaternion with a length: the base "
                                           "orientation stays the identity");
    post_base_orientation(get_base_orientation());
}
