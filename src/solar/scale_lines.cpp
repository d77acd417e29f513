/*
 * Builds the labelled scale circles. create_scale_lines registers one object, label and empty
 * curve per table row. scale_circle_points later fills a curve from the row named by its owner's
 * index, either about the origin or about the galactic centre.
 */
#include "solar/scale_lines.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

namespace {

constexpr float LABEL_ANGLE_RAD = 0.17453292f;  // 10 degrees

}  // namespace

void create_scale_lines(const std::string& base_name, int object_kind) {
    for (int i = 0; i < SCALE_LINE_COUNT; ++i) {
        kvl_object object;
        init_object_ref(object, object_kind, i, 0, 0);
        const int index = register_object(object, base_name + std::to_string(i));
        add_label(scale_line_entry(i).text_key, index, "ScaleText", 1.0f,
                  global_settings.color.scale_text_size, 0, LABEL_ANGLE_RAD, false);
        space_curve curve;
        curve.owner = object;
        curve.color_key = "Scale";
        curve.line_width = global_settings.color.scale_width;
        // Only the curve insertion is done under space_curve_lock; the object and label are
        // registered without it.
        const std::lock_guard lock(space_curve_lock);
        add_space_curve(std::move(curve));
    }
}

void scale_circle_points(space_curve& curve, int count, bool around_galactic_centre) {
    curve.points.clear();
    const int row = curve.owner.index;
    // An owner index outside the table or a non-positive count leaves the curve empty rather than
    // unchanged.
    if (row < 0 || row >= SCALE_LINE_COUNT || count <= 0) return;
    const scale_entry& e = scale_line_entry(row);
    const vector3<double> centre = around_galactic_centre ? galactic_center_position() : vector3<double>{};
    // Circles about the galactic centre always lie in the galactic plane, while Sun-centred ones
    // follow their row's plane. A galactic circle is built in the x-y plane and then turned by
    // MAT_GAL_TO_ECL.
    const bool galactic = around_galactic_centre || e.plane == SCALE_PLANE_GALACTIC;
    curve.points.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        const double theta = 2 * std::numbers::pi * k / count;
        const vector3<double> q{e.radius * std::cos(theta), e.radius * std::sin(theta), 0};
        curve.points.push_back(centre + (galactic ? MAT_GAL_TO_ECL * q : q));
    }
}
