/*
 * Reads the S-star catalogue into s_stars and registers each star as a labelled object with an
 * orbit curve. It then moves the orbits to a given time and samples their curves on request.
 * load_s_stars rebuilds s_star_frame, which s_star_orbit_points needs to turn orbit-plane
 * positions into scene positions, and it stores the brightness reference. Objects and curves find
 * their star by owner.index, so the order in s_stars is fixed at load time.
 */
#include "deepsky/s_stars.h"

#include <cmath>
#include <mutex>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "deepsky/blackbody.h"
#include "deepsky/catalogue_values.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"
#include "script/selection.h"

namespace {

// This is 0 until load_s_stars opens the catalogue; a load whose file fails to open keeps the
// previous value.
float brightness_reference = 0;
constexpr float LABEL_ANGLE = 0.13962634f;  // 8 degrees

}  // namespace

// The columns a1, a2 and n form a right-handed orthonormal frame. n points opposite the fixed
// equatorial direction g, a2 lies in the equatorial x-y plane at right angles to n, and a1 = a2 ×
// n. The frame is then rotated into the ecliptic scene frame. The right ascension turns hours and
// minutes into degrees at 15 and 0.25 per unit.
matrix3<double> make_s_star_frame() {
    const double ra = (17 * 15 + 45 * 0.25 + 0.1551) * DEG_TO_RAD;
    const double dec = -(28 + 56.0 / 60 + 0.00284167) * DEG_TO_RAD;
    const vector3<double> g{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    const vector3<double> n = -g;
    const vector3<double> a2 = vector3<double>{n.y, -n.x, 0}.normalized();
    const vector3<double> a1 = cross(a2, n).normalized();
    const matrix3<double> columns = matrix3<double>::from_rows(a1, a2, n).transposed();
    return MAT_EQ_TO_ECL * columns;
}

float s_star_letter_temperature(char letter) {
    switch (letter) {
    case 'B':
        return 20000;
    case 'E':
        return 15000;
    case 'K':
        return 4000;
    case 'L':
        return 4400;
    case 'O':
        return 34000;
    default:
        return 2000;
    }
}

// Column 0 is scaled to parsecs, and column 5 counts years from Julian day 2451545. Column 6 is a
// period in years, turned into degrees per day: a 16-year period gives 360 / 5844 ≈ 0.0616. Only
// the first letter of column 7 is kept; column 8 is used as the temperature only when positive.
bool s_star_from_values(const std::string& name, const std::vector<std::string>& values, S_star& star) {
    if (values.size() != 9 || values[7].empty()) return false;
    double v[9] = {};
    for (int k = 0; k < 9; ++k)
        if (k != 7 && !parse_catalogue_double(values[size_t(k)], v[k])) return false;
    // Written this way, the test also rejects a NaN period before it is divided by.
    if (!(v[6] != 0)) return false;
    star = S_star{};
    star.name = name;
    const double a = v[0] * S_STAR_ARCSEC_IN_PC;
    const double epoch = 2451545 + 365.25 * v[5];
    const double n = 360 / (365.25 * v[6]);
    if (!make_orbit_elements(star.orbit, epoch, a, v[1], 0, n, v[3], v[2], v[4])) return false;
    star.spectral_letter = values[7][0];
    const float t = v[8] > 0 ? float(v[8]) : s_star_letter_temperature(star.spectral_letter);
    star.color_class = temperature_class(star_color_table, t);
    return true;
}

// A record that fails to convert still returns 1, so the caller keeps reading.
int read_s_star_record(FILE* file, S_star& star, bool& ok) {
    const key_data record = read_key_data(file);
    if (record.key.empty()) return -1;
    ok = s_star_from_values(record.key, record.values, star);
    if (!ok) drop_key_data_record("the record \"" + record.key + "\": its values do not convert");
    return 1;
}

void load_s_stars(const directory_slot& data) {
    s_stars.clear();
    s_star_frame = make_s_star_frame();
    const std::string path = make_path(data, "S_stars.dat");
    const unique_file file =
        open_or_report(path, CATALOGUE_FILE, "the S stars around the galactic centre are not shown");
    if (!file) return;
    const std::lock_guard lock(scene_lock());
    // A key and nine numbers and words.
    const key_data_file_scope report(path, "no S star is shown", RECORD_LINE_LIMIT);
    S_star star;
    bool ok = false;
    while (read_s_star_record(file.get(), star, ok) == 1) {
        if (!ok) continue;
        // The index is taken before push_back, so it is the new star's position in s_stars, which
        // both the object and the curve owner use to find it.
        const int index = int(s_stars.size());
        star.selected = is_selected(star.name);
        s_stars.push_back(star);
        const int object = register_object(kvl_object(OBJECT_S_STAR, index, 0, 1), star.name);
        add_label(star.name, object, "NameObject", 1.0f, global_settings.color.object_name_size, 0.0f,
                  LABEL_ANGLE, true);
        space_curve curve;
        curve.owner = kvl_object(OBJECT_S_STAR, index, 0, 0);
        curve.color_key = "OrbitStar";
        curve.line_width = global_settings.color.orbit_width;
        add_space_curve(std::move(curve));
    }
    // With image_pow_index 2 this is 80^0.5 ≈ 8.94.
    brightness_reference = std::pow(80.0f, 1.0f / global_settings.star.image_pow_index);
}

float s_star_brightness_reference() {
    return brightness_reference;
}

void s_star_update_position(S_star& star, double jd) {
    star.orbit.position = orbit_position_at_time(star.orbit, jd);
    star.orbit.velocity = orbit_velocity_at_time(star.orbit, jd);
}

void update_s_star_positions(double jd) {
    for (S_star& star : s_stars) s_star_update_position(star, jd);
}

// Clearing first means a curve with a wrong owner ends up empty. For e = 2, the angles with cos φ
// ≤ −0.5, from 120° to 240°, are left out. Each point is rotated by s_star_frame and moved to the
// current galactic centre position.
void s_star_orbit_points(space_curve& curve, int count) {
    curve.points.clear();
    const int i = curve.owner.index;
    if (curve.owner.kind != OBJECT_S_STAR || i < 0 || size_t(i) >= s_stars.size()) return;
    const orbit_elements& orbit = s_stars[size_t(i)].orbit;
    const vector3<double> centre = galactic_center_position();
    for (int k = 0; k < count; ++k) {
        const double phi = TWO_PI * k / count;
        // Beyond the asymptotes of an open orbit the conic has no point on this branch.
        if (orbit.e >= 1 && 1 + orbit.e * std::cos(phi) <= 0) continue;
        curve.points.push_back(s_star_frame * orbit_position_at_anomaly(orbit, phi) + centre);
    }
}

void s_star_orbit_curve_points(space_curve& curve) {
    s_star_orbit_points(curve, S_STAR_ORBIT_POINTS);
}

void update_s_star_selection() {
    for (S_star& star : s_stars) star.selected = is_selected(star.name);
}

bool is_s_star_selected(int index) {
    return index >= 0 && size_t(index) < s_stars.size() && s_stars[size_t(index)].selected;
}
