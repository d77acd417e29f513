#include "scene/camera_bodies.h"

#include <cmath>

namespace {

double finite_or_zero(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

}  // namespace

double body_planet_radius_km(int planet) {
    if (!camera_body_calls.planet_radius_km) return 0;
    return finite_or_zero(camera_body_calls.planet_radius_km(planet));
}

double body_satellite_radius_km(int satellite) {
    if (!camera_body_calls.satellite_radius_km) return 0;
    return finite_or_zero(camera_body_calls.satellite_radius_km(satellite));
}

bool body_satellite_is_moon(int satellite) {
    return camera_body_calls.satellite_is_moon && camera_body_calls.satellite_is_moon(satellite);
}

int body_planet_rotation(int planet) {
    const int count = camera_body_calls.planet_count ? camera_body_calls.planet_count() : 0;
    if (planet < 0 || planet >= count || !camera_body_calls.planet_rotation) return -1;
    return camera_body_calls.planet_rotation(planet);
}

int body_satellite_rotation(int satellite) {
    return camera_body_calls.satellite_rotation ? camera_body_calls.satellite_rotation(satellite) : -1;
}

float body_zoom_factor(int which) {
    return camera_body_calls.zoom_factor ? camera_body_calls.zoom_factor(which) : 1;
}
