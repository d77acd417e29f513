/*
 * Aims a projector at a point on the dome sphere: the vector from the projector's offset to that
 * point gives its new azimuth (atan2 of x over y) and elevation, and the slue grows by that
 * azimuth instead of being replaced.
 */
#include "formats/dome_config.h"

#include <cmath>

#include "core/angle_units.h"

void aim_projector_at_dome_point(dome_projector_config& projector, float dome_radius, float elevation,
                                 float azimuth) {
    const float e = elevation * float(DEG_TO_RAD);
    const float a = azimuth * float(DEG_TO_RAD);
    const float dx = dome_radius * std::cos(e) * std::sin(a) - projector.offset_x;
    const float dy = dome_radius * std::cos(e) * std::cos(a) - projector.offset_y;
    const float dz = dome_radius * std::sin(e) - projector.offset_z;
    const float aimed_azimuth = std::atan2(dx, dy) * float(RAD_TO_DEG);
    const float aimed_elevation = std::atan2(dz, std::sqrt(dx * dx + dy * dy)) * float(RAD_TO_DEG);
    projector.elevation_angle = aimed_elevation;
    projector.azimuth = aimed_azimuth;
    projector.slue += aimed_azimuth;
}
