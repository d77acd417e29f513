/*
 * Loads the fuzz input as an eclipse settings file after registering a few bodies for its keys to
 * name.
 */
#include "surface/eclipse_settings.h"
#include "core/kvl_object.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "fuzz_input.h"
#include "script/object_table.h"

namespace {

// The Sun, the Earth, the Moon and a minor body under their keys, with empty eclipse lists.
void set_up_bodies() {
    // The static initialiser runs on the first call only; later inputs reuse the same bodies.
    static const bool registered = [] {
        // Three planets, so the Earth's index 2 below is in range.
        planets.assign(3, planet{});
        satellite moon;
        moon.key = "SAT_E_MOON";
        satellites.append(moon, moon.key);
        register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "SUN");
        register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "PLNT_EARTH");
        register_object(kvl_object(OBJECT_SATELLITE, 0, 0, 0), "SAT_E_MOON");
        register_object(kvl_object(OBJECT_SMALL_BODY, 0, 0, 0), "SMB_CERES");
        return true;
    }();
    (void)registered;
    // Emptied per input so lists from an earlier input never carry over.
    for (planet& p : planets) p.eclipse_objects.clear();
    satellites[0].eclipse_objects.clear();
}

}  // namespace

KVL_FUZZ_PATH_TARGET("eclipse_settings.json", set_up_bodies(); load_eclipse_settings(path))
