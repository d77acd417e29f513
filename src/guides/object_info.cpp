/*
 * Builds the information-window lines for one scene object, chosen by its kind.
 * compose_object_info clears the list and hands it to one per-kind routine, which reads that
 * kind's record table. That routine appends a title, then "label: value" lines made by the
 * info_add_* helpers, which translate labels and most values through the UI string table. Small
 * tables map record codes (orbit type, maser type, Hubble stage) to UI keys or short codes. Any
 * index outside its table yields the two undefined-type lines instead.
 */
#include "guides/object_info.h"

#include "core/maser_source_records.h"
#include "core/planet_records.h"
#include "core/s_star_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "deepsky/constellation_abbreviations.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_names.h"
#include "gfx/ui_strings.h"
#include "solar/spacecraft.h"

namespace {

// English on purpose: the satellite line reads "Jupiter I" in every language.
const char* const planet_names[9] = {"Mercury", "Venus",  "Earth",   "Mars", "Jupiter",
                                     "Saturn",  "Uranus", "Neptune", "Pluto"};
// Planet-table index of Pluto, and its minor-planet number shown on its card.
constexpr int PLUTO = 8;
constexpr int PLUTO_NUMBER = 134340;
// Orbit-type codes that are positions in orbit_type_keys; a dwarf planet with either code is
// called a plutoid.
constexpr int ORBIT_TYPE_SDO = 11, ORBIT_TYPE_TNO = 12;

// Indexed directly by a minor body's orbit-type code, 0 being undefined.
const char* const orbit_type_keys[] = {"MP_ORBIT_TYPE_UNDEF",    "MP_ORBIT_TYPE_ATIRA",
                                       "MP_ORBIT_TYPE_ATEN",     "MP_ORBIT_TYPE_APOLLO",
                                       "MP_ORBIT_TYPE_AMOR",     "MP_ORBIT_TYPE_OBJ_Q_LE_1_665",
                                       "MP_ORBIT_TYPE_HUNGARIA", "MP_ORBIT_TYPE_PHOCAEA",
                                       "MP_ORBIT_TYPE_HILDA",    "MP_ORBIT_TYPE_JUPITER_TROJAN",
                                       "MP_ORBIT_TYPE_CENTAUR",  "MP_ORBIT_TYPE_SDO",
                                       "MP_ORBIT_TYPE_TNO",      "MP_ORBIT_TYPE_ISO"};
// Indexed by a maser source's type 0 to 2; 2 also takes any code out of range.
const char* const maser_types[3] = {"SFR", "AGB", "UNKNOWN"};
// Spiral stages for Hubble T from 1 to 8, read at index T-1.
const char* const spiral_stages[8] = {"a", "ab", "b", "bc", "c", "cd", "d", "dm"};

// The title by a name that is a UI key; nothing for a name that is not.
bool add_key_title(info_lines& lines, const std::string& name) {
    if (!is_ui_key(name)) return false;
    lines.push_back(ui_text(name));
    return true;
}

// Both the title and the line after it read the undefined-type text.
void info_undefined(info_lines& lines) {
    lines.push_back(ui_text("INFO_TYPE_UNDEFINED"));
    lines.push_back(ui_text("INFO_TYPE_UNDEFINED"));
}

// Accepts 0 through size-1; testing the sign first rejects -1 and other negative "none" indices
// before the unsigned comparison.
template <class Table>
bool in_table(const Table& table, int index) {
    return index >= 0 && size_t(index) < size_t(table.size());
}

// The constellation and Bayer fields are read as signed bytes, so a stored 0xFF becomes -1. With
// no Bayer or Flamsteed designation the Hipparcos number is used instead, with no space: hip 32349
// gives "HIP32349".
std::string star_designation(const kvl_star& star) {
    const int constellation = int(int8_t(star.constellation));
    const char* abbreviation = constellation_record(constellation);
    const std::string designation =
        make_star_designation(int(int8_t(star.bayer)), star.bayer_index, star.flamsteed, char(star.component),
                              abbreviation ? abbreviation : "");
    return designation.empty() ? "HIP" + std::to_string(star.hip) : designation;
}

// Catalogue letter picks the prefix, e.g. 'N' with number 224 gives "NGC 224"; any other letter
// gives "", which the caller then leaves out.
std::string galaxy_designation(const nearby_galaxy2& galaxy) {
    switch (galaxy.catalogue) {
    case 'N':
        return "NGC " + std::to_string(galaxy.number);
    case 'U':
        return "UGC " + std::to_string(galaxy.number);
    case 'P':
        return "PGC " + std::to_string(galaxy.number);
    default:
        return "";
    }
}

}  // namespace

// Label and value both go through the UI table, so both appear in the current language.
void info_add_line(info_lines& lines, const char* label, const std::string& value_key) {
    lines.push_back(ui_text(label) + ": " + ui_text(value_key));
}

// The value is shown as given, for codes like "G2" that are not translated.
void info_add_line_raw(info_lines& lines, const char* label, const std::string& text) {
    lines.push_back(ui_text(label) + ": " + text);
}

void info_add_char_line(info_lines& lines, const char* label, char c) {
    lines.push_back(ui_text(label) + ": " + std::string(1, c));
}

void info_add_number_line(info_lines& lines, const char* label, int number) {
    lines.push_back(ui_text(label) + ": " + std::to_string(number));
}

// Any code outside 0 to 13 falls back to the undefined key: 11 gives the SDO key, 20 or -1 the
// undefined one.
const char* orbit_type_key(int code) {
    return code >= 0 && code < int(std::size(orbit_type_keys)) ? orbit_type_keys[code] : orbit_type_keys[0];
}

// Maps the T stage to a class by bands: T at or below -5 is E, -4 and -3 E/S0, -2 and -1 S0, 0
// S0/a, 1 to 8 a spiral with stage T-1 of spiral_stages (T=4 barred gives "SBbc"), 9 Sm, 10 and 11
// Ir, 12 S, 13 P, and anything higher undetermined with an empty code.
galaxy_type_text galaxy_type(int t, bool barred) {
    if (t <= -5) return {"INFO_GALAXY_TYPE_E", "E"};
    if (t <= -3) return {"INFO_GALAXY_TYPE_E_S0", "E/S0"};
    if (t <= -1) return {"INFO_GALAXY_TYPE_S0", "S0"};
    if (t == 0) return {"INFO_GALAXY_TYPE_S0_A", "S0/a"};
    if (t <= 8) {
        const std::string stage = spiral_stages[t - 1];
        return barred ? galaxy_type_text{"INFO_GALAXY_TYPE_SB", "SB" + stage}
                      : galaxy_type_text{"INFO_GALAXY_TYPE_S", "S" + stage};
    }
    if (t == 9) return {"INFO_GALAXY_TYPE_SI", "Sm"};
    if (t <= 11) return {"INFO_GALAXY_TYPE_IR", "Ir"};
    if (t == 12) return {"INFO_GALAXY_TYPE_SI", "S"};
    if (t == 13) return {"INFO_GALAXY_TYPE_P", "P"};
    return {"INFO_GALAXY_TYPE_UNDETERMINED", ""};
}

void info_sun(info_lines& lines) {
    lines.push_back(ui_text("SUN"));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_STAR");
    info_add_line_raw(lines, "INFO_STAR_SPECTRAL_TYPE", "G2");
}

// Every planet but Pluto gets only its type line; Pluto also gets the plutoid type, its number
// 134340 and the TNO orbit type.
void info_planet(int index, info_lines& lines) {
    if (!in_table(planets, index)) return info_undefined(lines);
    lines.push_back(ui_text(planets[size_t(index)].key));
    if (index != PLUTO) return info_add_line(lines, "INFO_TYPE", "INFO_TYPE_PLANET");
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_PLUTOID");
    info_add_number_line(lines, "INFO_MP_NUMBER", PLUTO_NUMBER);
    info_add_line(lines, "INFO_MP_ORBIT_TYPE", "MP_ORBIT_TYPE_TNO");
}

// A designation line appears only when the moon has one. Its parent is the English planet name
// whose planet key matches the moon's, e.g. "Jupiter I"; with no match the raw key is used. The
// loop stops at the shorter of the two tables.
void info_satellite(int index, info_lines& lines) {
    if (!satellites.contains(index)) return info_undefined(lines);
    const satellite& moon = satellites[index];
    lines.push_back(ui_text(moon.key));
    if (!moon.designation.empty()) {
        std::string parent = moon.planet_key;
        for (size_t i = 0; i < planets.size() && i < std::size(planet_names); ++i)
            if (planets[i].key == moon.planet_key) parent = planet_names[i];
        lines.push_back(parent + " " + moon.designation);
    }
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_SATELLITE");
}

// The kind is minor planet unless the body is a dwarf planet; a dwarf planet with orbit type 11 or
// 12 is a plutoid, otherwise a dwarf planet. A key that is no UI key leaves the kind text as
// title. Number -1 (unnumbered) and orbit type 0 (undefined) add no line.
void info_minor_planet(int index, info_lines& lines) {
    if (!small_objects.contains(index)) return info_undefined(lines);
    const small_object& body = small_objects[index];
    const char* kind = !body.dwarf_planet ? "INFO_TYPE_MINOR_PLANET"
                       : body.type == ORBIT_TYPE_SDO || body.type == ORBIT_TYPE_TNO
                           ? "INFO_TYPE_PLUTOID"
                           : "INFO_TYPE_DWARF_PLANET";
    if (!add_key_title(lines, body.key)) lines.push_back(ui_text(kind));
    info_add_line(lines, "INFO_TYPE", kind);
    if (body.number != -1) info_add_number_line(lines, "INFO_MP_NUMBER", body.number);
    if (body.type != 0) info_add_line(lines, "INFO_MP_ORBIT_TYPE", orbit_type_key(body.type));
}

// The title appears only for a key that is a UI key, so an unnamed star starts with its
// designation, or with the type line when it has no Hipparcos number. The spectral type is the
// class letter and subclass number, e.g. 'K' and 5 give "K5"; class 0 adds no line.
void info_star(int index, info_lines& lines) {
    if (!in_table(stars, index)) return info_undefined(lines);
    const kvl_star& star = stars[size_t(index)];
    add_key_title(lines, star.key);
    if (star.hip != -1) lines.push_back(star_designation(star));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_STAR");
    if (star.spectral_class != 0)
        info_add_line_raw(lines, "INFO_STAR_SPECTRAL_TYPE",
                          std::string(1, char(star.spectral_class)) + std::to_string(star.spectral_subclass));
    if (star.hip != -1) info_add_number_line(lines, "INFO_HIP_NUMBER", star.hip);
    if (star.exoplanet_host) lines.push_back(ui_text("INFO_STAR_WITH_PLANET"));
}

// Letters E and L give translated early and late types, K gives the range "K-M", and any other
// letter is shown as it is, e.g. 'B'.
void info_s_star(int index, info_lines& lines) {
    if (!in_table(s_stars, index)) return info_undefined(lines);
    const S_star& star = s_stars[size_t(index)];
    lines.push_back(ui_text(star.name));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_S_STAR");
    switch (star.spectral_letter) {
    case 'E':
        return info_add_line(lines, "INFO_STAR_SPECTRAL_TYPE", "INFO_STAR_SPECTRAL_TYPE_EARLY");
    case 'L':
        return info_add_line(lines, "INFO_STAR_SPECTRAL_TYPE", "INFO_STAR_SPECTRAL_TYPE_LATE");
    case 'K':
        return info_add_line_raw(lines, "INFO_STAR_SPECTRAL_TYPE", "K-M");
    default:
        return info_add_char_line(lines, "INFO_STAR_SPECTRAL_TYPE", star.spectral_letter);
    }
}

void info_smbh(info_lines& lines) {
    lines.push_back(ui_text("SGR_A_STAR"));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_SMBH");
}

// A catalogue of "*" adds no catalogue line. The type text becomes the title only when neither
// line was added and the list came in empty, as compose_object_info leaves it.
void info_globular_cluster(int index, info_lines& lines) {
    if (!in_table(globular_clusters, index)) return info_undefined(lines);
    const globular_cluster& cluster = globular_clusters[size_t(index)];
    add_key_title(lines, cluster.name);
    if (cluster.catalogue != "*") lines.push_back(cluster.catalogue + " " + std::to_string(cluster.number));
    if (lines.empty()) lines.push_back(ui_text("INFO_TYPE_GLOBULAR_CLUSTER"));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_GLOBULAR_CLUSTER");
}

// A type outside 0 to 2 is read as 2, so code 5 gives the key "INFO_TYPE_KESO_TYPE_UNKNOWN".
void info_maser_source(int index, info_lines& lines) {
    if (!in_table(keso_objects, index)) return info_undefined(lines);
    const KESO_OBJ& source = keso_objects[size_t(index)];
    const int type = source.source_type >= 0 && source.source_type <= 2 ? source.source_type : 2;
    lines.push_back(ui_text(source.name));
    info_add_line(lines, "INFO_TYPE", std::string("INFO_TYPE_KESO_TYPE_") + maser_types[type]);
    info_add_line(lines, "INFO_OBSERVATION", "INFO_OBS_KESO");
}

void info_our_galaxy(info_lines& lines) {
    lines.push_back(ui_text("OUR_GALAXY"));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_GALAXY");
    info_add_line_raw(lines, "INFO_GALAXY_TYPE", ui_text("INFO_GALAXY_TYPE_SB") + " (SBbc)");
}

// Title and designation may both appear; only when neither does is the type text used as title.
// The type line shows the class text and its code, e.g. T=4 unbarred gives "(Sbc)" after the text;
// an undetermined type shows the text alone.
void info_galaxy(int index, info_lines& lines) {
    if (!in_table(nearby_galaxies, index)) return info_undefined(lines);
    const nearby_galaxy2& galaxy = nearby_galaxies[size_t(index)];
    const bool titled = add_key_title(lines, galaxy.name);
    const std::string designation = galaxy_designation(galaxy);
    if (!designation.empty()) lines.push_back(designation);
    if (!titled && designation.empty()) lines.push_back(ui_text("INFO_TYPE_GALAXY"));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_GALAXY");
    const galaxy_type_text type = galaxy_type(galaxy.hubble_type, galaxy.barred);
    info_add_line_raw(lines, "INFO_GALAXY_TYPE",
                      ui_text(type.key) + (type.code.empty() ? "" : " (" + type.code + ")"));
}

void info_spacecraft(int index, info_lines& lines) {
    if (!spacecraft_list.contains(index)) return info_undefined(lines);
    lines.push_back(ui_text(spacecraft_list[index].key));
    info_add_line(lines, "INFO_TYPE", "INFO_TYPE_SPACECRAFT");
}

// Clearing first lets the per-kind routines see an empty list; an unknown kind gives the undefined
// lines.
void compose_object_info(const kvl_object& object, const kvl_draw_struct&, info_lines& lines) {
    lines.clear();
    const int i = object.index;
    switch (object.kind) {
    case OBJECT_SUN:
        return info_sun(lines);
    case OBJECT_PLANET:
        return info_planet(i, lines);
    case OBJECT_SATELLITE:
        return info_satellite(i, lines);
    case OBJECT_SMALL_BODY:
        return info_minor_planet(i, lines);
    case OBJECT_STAR:
        return info_star(i, lines);
    case OBJECT_S_STAR:
        return info_s_star(i, lines);
    case OBJECT_GALACTIC_CENTER:
        return info_smbh(lines);
    case OBJECT_GLOBULAR_CLUSTER:
        return info_globular_cluster(i, lines);
    case OBJECT_MASER_SOURCE:
        return info_maser_source(i, lines);
    case OBJECT_OUR_GALAXY:
        return info_our_galaxy(lines);
    case OBJECT_NEARBY_GALAXY:
        return info_galaxy(i, lines);
    case OBJECT_SPACECRAFT:
        return info_spacecraft(i, lines);
    default:
        return info_undefined(lines);
    }
}
