/*
 * Registers the Sun as a labelled scene object and keeps core's sun_position in step with the
 * Sun's tabulated trajectory, which is read from a ppi file.
 */
#include "solar/sun.h"

#include "core/body_positions.h"
#include "core/constants.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"
#include "solar/ppi_file.h"

kvl_trajectory sun_trajectory;

namespace {

constexpr double SUN_RADIUS_KM = 696000;
constexpr float LABEL_ANGLE = 0.08726646f;  // 5 degrees

int sun_index = -1;

}  // namespace

void init_sun_object() {
    sun_index = register_object(kvl_object(OBJECT_SUN, 0, 0, 1), "SUN");
    // The label radius is 1.4 Sun radii, converted by KM_IN_PC_EXACT.
    add_label("SUN", sun_index, "NameSpecialObject", 1, global_settings.color.special_object_name_size,
              float(1.4 * SUN_RADIUS_KM * KM_IN_PC_EXACT), LABEL_ANGLE, true);
}

int sun_object_index() {
    return sun_index;
}

void load_sun_trajectory(const std::string& path) {
    load_ppi_file(path, sun_trajectory, "the Sun stays at the barycentre", false);
}

void update_sun_position(double jd) {
    const kvl_trajectory& t = sun_trajectory;
    // Unlike interp_trajectory_point, which clamps to the end points, this puts the Sun at the
    // origin for a date outside the span.
    const bool covered = t.loaded && t.first_time <= jd && jd <= t.last_time;
    sun_position = covered ? interp_trajectory_point(t, jd) : vector3<double>{};
}
