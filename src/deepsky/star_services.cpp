/*
 * Gives other modules index-checked access to the star records: an out-of-range index reads as
 * false, 0 or an empty result, and writes to it are ignored. It also holds image_pow_table, which
 * init_fast_pow builds from the settings and star_point_size_of evaluates, so init_fast_pow must
 * run before any point size is asked for.
 */
#include "deepsky/star_services.h"

#include <cmath>

#include "deepsky/star_catalogue.h"
#include "formats/settings.h"

fast_pow image_pow_table;

namespace {

constexpr float DEFAULT_IMAGE_POW_INDEX = 0.3f;

kvl_star* star_at(int i) {
    return i >= 0 && i < star_count() ? &stars[size_t(i)] : nullptr;
}

}  // namespace

// An index of 0 or less would make the reference brightness 80^(1/x) infinite.
void init_fast_pow() {
    const float x = global_settings.star.image_pow_index;
    // A setting of 0 or less, or one that is not finite, falls back to 0.3.
    image_pow_table = fast_pow(x > 0 && std::isfinite(x) ? x : DEFAULT_IMAGE_POW_INDEX);
}

bool star_is_exoplanet_host(int i) {
    const kvl_star* s = star_at(i);
    return s && s->exoplanet_host;
}

int star_catalogue_number(int i) {
    const kvl_star* s = star_at(i);
    return s ? s->hip : 0;
}

float star_point_size_of(float brightness) {
    return image_pow_table(brightness);
}

void set_star_billboard(int i, const vector3<float>& a, const vector3<float>& b) {
    if (kvl_star* s = star_at(i)) {
        s->billboard_u = a;
        s->billboard_v = b;
    }
}

void set_star_sky_point(int i, const star_sky_point& point) {
    kvl_star* s = star_at(i);
    if (!s) return;
    // The float direction is widened to double for the star record.
    s->apparent_direction = {double(point.direction.x), double(point.direction.y), double(point.direction.z)};
    s->apparent_size = point.point_size;
    s->apparent_brightness = point.brightness;
    s->sprite_size = point.sky_size;
}

bool star_label_flag(int i) {
    const kvl_star* s = star_at(i);
    return s && (s->show_name || s->has_designation);
}

float star_label_width(int i) {
    const kvl_star* s = star_at(i);
    return s ? s->label_width : 0;
}

int star_label_names(int i, std::string& first, std::string& second) {
    const kvl_star* s = star_at(i);
    if (!s) return 0;
    first = s->name_key;
    second = s->designation_key;
    // Bit 1 means the name is shown and bit 2 the designation: both give 3. The keys are filled in
    // even when the result is 0.
    return (s->show_name ? 1 : 0) | (s->has_designation ? 2 : 0);
}
