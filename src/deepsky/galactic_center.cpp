/*
 * Registers the galactic-centre scene objects, reads the black-hole deflection table into
 * ref_angles and loads the region's background texture on demand. Both registration functions hold
 * scene_lock while they register an object and attach its label to it. load_ref_angles registers
 * the black hole before it opens the table, so the object exists whether or not the table loads.
 */
#include "deepsky/galactic_center.h"

#include <cmath>
#include <mutex>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/number_reader.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "gfx/texture_cache.h"
#include "scene/fixed_objects.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

// Its bounds are reset to 0 by load_ref_angles before every load.
deflection_table ref_angles;

namespace {

// Cached by galactic_center_background_texture; 0 until its first call, and 0 again if the load
// finds nothing.
unsigned galactic_center_bg_texture = 0;

// Two finite numbers apart and nothing else: a row holding "nan" or "inf" would spread through
// every deflection.
bool read_number_pair(std::string_view line, double& x, double& angle) {
    const size_t first = line.find_first_not_of(" \t");
    const size_t gap = line.find_first_of(" \t", first);
    // The split falls at the first blank or tab after the leading blanks, so a line holding a
    // single number has no gap and is refused.
    if (gap == std::string_view::npos) return false;
    return read_whole_number(line.substr(0, gap), x) && read_whole_number(line.substr(gap), angle);
}

}  // namespace

void add_sgr_a_star() {
    const std::lock_guard lock(scene_lock());
    const int object = register_object(kvl_object(OBJECT_GALACTIC_CENTER, 0, 0.1f, 1), "SGR_A_STAR");
    add_label("SGR_A_STAR", object, "NameSpecialObject", 1.0f, global_settings.color.object_name_size,
              float(BLACK_HOLE_SPHERE), 0.08726646f, true);
}

void add_our_galaxy_object() {
    const std::lock_guard lock(scene_lock());
    register_object(kvl_object(OBJECT_OUR_GALAXY, 0, 0, 1), "OUR_GALAXY");
    // Placed at 16000 by 8000 parsecs in galactic axes and turned into the ecliptic frame by
    // MAT_GAL_TO_ECL; the label hangs on this fixed point.
    const int fixed = add_fixed_object(MAT_GAL_TO_ECL * vector3<double>{16000, 8000, 0}, OBJECT_OUR_GALAXY);
    const int object = register_object(kvl_object(OBJECT_FIXED_POINT, fixed, 0, 0), "LABEL_OUR_GALAXY");
    add_label("LABEL_OUR_GALAXY", object, "NameSpecialObject", 1.0f, special_object_name_size(), 0.0f,
              0.17453292f, true);
}

dropped_records read_ref_angles(FILE* file, deflection_table& table, const std::string& path) {
    // Emptied first, so an empty or fully dropped file leaves no rows from an earlier load.
    table = deflection_table{};
    dropped_records dropped{path, 0, {}};
    // Says so when the table ends inside a line.
    const key_data_file_scope cut(path);
    std::string line;
    for (int number = 1; read_text_line(file, line, NUMBER_LINE_LIMIT); ++number) {
        double x = 0, angle = 0;
        // A line longer than NUMBER_LINE_LIMIT is reported with its number and skipped, never
        // parsed.
        if (line.size() > NUMBER_LINE_LIMIT) {
            drop_record(dropped, line_too_long("line " + std::to_string(number), NUMBER_LINE_LIMIT));
            continue;
        }
        if (trim(line, TRIM_SET).empty()) continue;
        // Non-text lines and lines that are not exactly two finite numbers are dropped, quoting at
        // most 200 characters of the line.
        if (!is_text_line(line) || !read_number_pair(line, x, angle)) {
            drop_record(dropped, "line " + std::to_string(number) + ", \"" + line.substr(0, 200) +
                                     "\", is no pair of numbers");
            continue;
        }
        table.rows.emplace_back(x, angle);
        // A bound still at 0 counts as unset and takes this row's x; otherwise it only widens to
        // include x.
        if (table.min_x == 0 || table.min_x > x) table.min_x = x;
        if (table.max_x == 0 || table.max_x < x) table.max_x = x;
    }
    return dropped;
}

void load_ref_angles(const std::string& path) {
    add_sgr_a_star();
    // Only the bounds are reset here; read_ref_angles replaces the whole table once the file
    // opens.
    ref_angles.min_x = ref_angles.max_x = 0;
    const unique_file file =
        open_or_report(path, CATALOGUE_FILE, "the black hole at the galactic centre bends no light");
    if (!file) return;
    const dropped_records dropped = read_ref_angles(file.get(), ref_angles, path);
    // The empty-table message is added only when report_dropped_records answers false.
    if (!report_dropped_records(dropped) && ref_angles.rows.empty())
        report_file_problem(path, "holds no row: the black hole at the galactic centre bends no light");
}

unsigned galactic_center_background_texture() {
    // Only the space view draws it: read when it first asks, once, not at start.
    static bool tried = false;
    if (!tried) {
        // The flag is set before loading, so a missing file is not looked for again and 0 stays
        // cached.
        tried = true;
        galactic_center_bg_texture = load_texture_file_keeping_binding(
            global_texture_cache, directories[DIR_TEXTURES], "galactic_center_bg.png",
            global_settings.performance.texture_reduction, false);
    }
    return galactic_center_bg_texture;
}
