/*
 * Picks the colour key and text size of a body's name from the body's class. The sizes are read
 * from the global colour settings on every call.
 */
#include "solar/body_name_styles.h"

#include "core/small_body_records.h"
#include "formats/settings.h"

namespace {

constexpr int PLUTO = 8;
constexpr int INTERSTELLAR_TYPE = 13;

}  // namespace

body_name_style sun_name_style() {
    return {"NameSpecialObject", global_settings.color.special_object_name_size};
}

body_name_style satellite_name_style(bool is_moon) {
    // The Moon shares the Sun's special-object style instead of the satellite style.
    if (is_moon) return sun_name_style();
    return {"NameSatellite", global_settings.color.satellite_name_size};
}

body_name_style planet_name_style(int planet) {
    if (planet == PLUTO) return {"NameDwarfPlanet", global_settings.color.dwarf_planet_name_size};
    return {"NameObject", global_settings.color.object_name_size};
}

body_name_style small_object_name_style(const small_object& body) {
    if (body.dwarf_planet) return {"NameDwarfPlanet", global_settings.color.dwarf_planet_name_size};
    // An interstellar object gets a colour key of its own but uses the small-object text size.
    if (body.type == INTERSTELLAR_TYPE)
        return {"NameInterstellarObject", global_settings.color.small_object_name_size};
    return {"NameSmallObject", global_settings.color.small_object_name_size};
}
