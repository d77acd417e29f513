/*
 * Computes how much the current planet or satellite target fills the view.
 */
#include "ui/apparent_size.h"

#include "core/kvl_object.h"
#include "formats/settings.h"
#include "scene/navigation.h"
#include "scene/object_table.h"

float apparent_size_factor(double radius_gl, double object_distance) {
    // With radius 4 and distance 2 the factor is 0.5; a radius at or below the distance gives 1.
    return radius_gl > object_distance ? float(object_distance / radius_gl) : 1.0f;
}

float target_apparent_size_factor() {
    const kvl_object& target = current_target_object();
    if (target.kind != OBJECT_PLANET && target.kind != OBJECT_SATELLITE) return 1;
    const double scale = current_scale();
    // Zero, negative or NaN scale gives 1 instead of dividing by it.
    if (!(scale > 0)) return 1;
    return apparent_size_factor(object_radius(target) * view_scale_numerator() / scale,
                                global_settings.configuration.object_distance);
}
