/*
 * Gives the radii that bodies are drawn at: the table radii times a ZOOM factor chosen by main
 * mode and by body. The eclipse variant can leave the Moon at its table size.
 */
#include "solar/body_radii.h"

#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/zoom_magnification.h"
#include "script/switches.h"

namespace {

vector3<double> scaled_radii(const satellite& s, double factor) {
    return {s.radii[0] * factor, s.radii[1] * factor, s.radii[2] * factor};
}

}  // namespace

double get_planet_radius(int main_mode, int index) {
    if (index < 0 || size_t(index) >= planets.size()) return 0;
    // The zoom row is 0 in the space main mode and 3 in every other main mode.
    return planets[size_t(index)].radius * current_zoom_factor(main_mode == MODE_MAIN_SPACE ? 0 : 3);
}

vector3<double> get_satellite_radii(int main_mode, int index) {
    if (!satellites.contains(index)) return {};
    const bool moon = is_moon_satellite(index);
    return scaled_radii(satellites[index],
                        moon ? current_zoom_factor(main_mode == MODE_MAIN_SPACE ? 0 : 4) : 1);
}

vector3<double> get_satellite_radii_eclipse(int main_mode, int index) {
    if (!satellites.contains(index)) return {};
    if (is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM)) return get_satellite_radii(main_mode, index);
    // With the switch off, even the Moon is taken at its table radii, whatever the zoom.
    return scaled_radii(satellites[index], 1);
}
