#include "solar/scale_lines.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "core/constants.h"
#include "deepsky/galactic_center.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

namespace {

constexpr double AU = AU_IN_PC_EXACT, LY = LY_IN_PC_EXACT;
constexpr float LABEL_ANGLE_RAD = 0.17453292f;  // 10 degrees

const scale_entry scale_table[SCALE_LINE_COUNT] = {
    {1 * AU, "SCL_1AU", SCALE_PLANE_ECLIPTIC, 230},
    {10 * AU, "SCL_10AU", SCALE_PLANE_ECLIPTIC, 45},
    {100 * AU, "SCL_100AU", SCALE_PLANE_ECLIPTIC, 45},
    {1000 * AU, "SCL_1KAU", SCALE_PLANE_ECLIPTIC, 45},
    {10000 * AU, "SCL_10KAU", SCALE_PLANE_ECLIPTIC, 45},
    {1 * LY, "SCL_1LY", SCALE_PLANE_GALACTIC, 45},
    {3 * LY, "SCL_3LY", SCALE_PLANE_GALACTIC, 45},
    {10 * LY, "SCL_10LY", SCALE_PLANE_GALACTIC, 45},
    {30 * LY, "SCL_30LY", SCALE_PLANE_GALACTIC, 45},
    {100 * LY, "SCL_100LY", SCALE_PLANE_GALACTIC, 45},
    {300 * LY, "SCL_300LY", SCALE_PLANE_GALACTIC, 45},
    {1000 * LY, "SCL_1KLY", SCALE_PLANE_GALACTIC, 45},
    {3000 * LY, "SCL_3KLY", SCALE_PLANE_GALACTIC, 45},
    {1e4 * LY, "SCL_10KLY", SCALE_PLANE_GALACTIC, 45},
    {1e5 * LY, "SCL_100KLY", SCALE_PLANE_GALACTIC, 45},
    {1e6 * LY, "SCL_1MLY", SCALE_PLANE_GALACTIC, 45},
    {1e7 * LY, "SCL_10MLY", SCALE_PLANE_GALACTIC, 45},
    {1e8 * LY, "SCL_100MLY", SCALE_PLANE_GALACTIC, 45},
    {1e9 * LY, "SCL_1GLY", SCALE_PLANE_GALACTIC, 45},
    {1e10 * LY, "SCL_10GLY", SCALE_PLANE_GALACTIC, 45},
    {1.38e10 * LY, "SCL_13GLY", SCALE_PLANE_GALACTIC, 300},
};

}  // namespace

const scale_entry& scale_line_entry(int index) {
    return scale_table[index];
}

bool scale_line_anchor_row(int row, scale_line_row& out) {
    if (row < 0 || row >= SCALE_LINE_COUNT) return false;
    const scale_entry& e = scale_table[row];
    out.radius = e.radius;
    out.angle = e.label_angle;
    out.frame_flag = e.plane;
    return true;
}

void create_scale_lines(const std::string& base_name, int object_kind) {
    for (int i = 0; i < SCALE_LINE_COUNT; ++i) {
        kvl_object object;
        init_object_ref(object, object_kind, i, 0, 0);
        const int index = register_object(object, base_name + std::to_string(i));
        add_label(scale_table[i].text_key, index, "ScaleText", 1.0f, global_settings.color.scale_text_size, 0,
                  LABEL_ANGLE_RAD, false);
        space_curve curve;
        curve.owner = object;
        curve.color_key = "Scale";
        curve.line_width = global_settings.color.scale_width;
        const std::lock_guard lock(space_curve_lock);
        add_space_curve(std::move(curve));
    }
}

void scale_circle_points(space_curve& curve, int count, bool around_galactic_centre) {
    curve.points.clear();
    const int row = curve.owner.index;
    if (row < 0 || row >= SCALE_LINE_COUNT || count <= 0) return;
    const scale_entry& e = scale_table[row];
    const vector3<double> centre = around_galactic_centre ? galactic_center_position() : vector3<double>{};
    const bool galactic = around_galactic_centre || e.plane == SCALE_PLANE_GALACTIC;
    curve.points.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        const double theta = 2 * std::numbers::pi * k / count;
        const vector3<double> q{e.radius * std::cos(theta), e.radius * std::sin(theta), 0};
        curve.points.push_back(centre + (galactic ? MAT_GAL_TO_ECL * q : q));
    }
}
