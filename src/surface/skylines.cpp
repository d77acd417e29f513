#include "surface/skylines.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/locks.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/texture_cache.h"

namespace {

skyline_info slots[2];

constexpr int band_rows = 36;
constexpr int band_columns = 72;
constexpr float deg = 0.017453292f;

struct band_table {
    float height = -1;
    float cos_e[band_rows + 1], sin_e[band_rows + 1];
    float cos_phi[band_columns + 1], sin_phi[band_columns + 1];
};

const band_table& band_for(float height) {
    static band_table table;
    if (table.height == height) return table;
    table.height = height;
    for (int i = 0; i <= band_rows; ++i) {
        const float e = float(i) / band_rows * height * deg;
        table.cos_e[i] = std::cos(e);
        table.sin_e[i] = std::sin(e);
    }
    for (int j = 0; j <= band_columns; ++j) {
        const float phi = float(j) * 5 * deg;
        table.cos_phi[j] = std::cos(phi);
        table.sin_phi[j] = std::sin(phi);
    }
    return table;
}

void band_vertex(const band_table& t, int i, int j) {
    glTexCoord2f(float(j) / band_columns, float(i) / band_rows);
    glVertex3f(t.cos_e[i] * t.cos_phi[j], t.cos_e[i] * t.sin_phi[j], t.sin_e[i]);
}

void draw_slot(const skyline_info& slot, float opacity) {
    if (slot.texture == 0 || opacity <= 0) return;
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    draw_skyline_panorama(opacity, slot.height, slot.azimuth);
}

}  // namespace

vector3<float> lon_lat_to_vec(float longitude, float latitude) {
    const float lon = longitude * deg, lat = latitude * deg;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

float skyline_angle(float lon1, float lat1, float lon2, float lat2) {
    // Rounding can push the product of two equal unit vectors past 1.
    const float d = dot(lon_lat_to_vec(lon1, lat1), lon_lat_to_vec(lon2, lat2));
    return std::acos(std::clamp(d, -1.0f, 1.0f));
}

skyline_choice choose_skylines(const std::vector<location>& sites, float longitude, float latitude) {
    const location* best = nullptr;
    float best_angle = 0;
    for (const location& site : sites) {
        if (site.day_skyline.empty() && site.night_skyline.empty()) continue;
        const float angle = skyline_angle(longitude, latitude, site.longitude, site.latitude);
        if (angle > site.skyline_area_radius) continue;
        if (!best || angle < best_angle) best = &site, best_angle = angle;
    }
    if (!best) return {};
    return {best->day_skyline,         best->night_skyline,        best->day_skyline_height,
            best->night_skyline_height, best->day_skyline_azimuth, best->night_skyline_azimuth};
}

skyline_info skyline_slot(int slot) {
    const std::lock_guard lock(scene_lock());
    return slots[slot & 1];
}

void set_skyline_slot(const std::string& name, float height, float azimuth, int slot) {
    const std::lock_guard lock(scene_lock());
    skyline_info& s = slots[slot & 1];
    s.height = height;
    s.azimuth = azimuth;
    const bool usable = !name.empty() && stays_inside_directory(name) && name.find('/') == std::string::npos &&
                        name.find('\\') == std::string::npos;
    if (usable) {
        // Returning to a site keeps its image even while an emptying is still pending.
        s.clear_pending = false;
        if (name != s.file_name || s.texture == 0) {
            s.file_name = name;
            s.load_pending = true;
        }
    } else if (s.texture != 0 || s.load_pending) {
        s.load_pending = false;
        s.clear_pending = true;
    }
}

void set_skylines(const std::string& day, const std::string& night, float day_height, float night_height,
                  float day_azimuth, float night_azimuth) {
    const std::lock_guard lock(scene_lock());
    set_skyline_slot(day, day_height, day_azimuth, SKYLINE_DAY);
    set_skyline_slot(night, night_height, night_azimuth, SKYLINE_NIGHT);
}

void set_skyline(float longitude, float latitude) {
    std::vector<location> sites;
    {
        const std::lock_guard lock(scene_lock());
        for (const auto& item : location_list.items) sites.push_back(item.first);
    }
    const skyline_choice c = choose_skylines(sites, longitude, latitude);
    set_skylines(c.day, c.night, c.day_height, c.night_height, c.day_azimuth, c.night_azimuth);
}

void reset_skyline_slots() {
    set_skylines("", "", 10, 10, 0, 0);
}

void reload_skyline_texture(int slot) {
    const std::lock_guard lock(scene_lock());
    skyline_info& s = slots[slot & 1];
    if (s.load_pending) {
        if (s.texture != 0) texture_cache_remove(global_texture_cache, s.texture);
        s.texture = load_texture_file(global_texture_cache, directories[DIR_SKYLINE], s.file_name,
                                      global_settings.performance.texture_reduction, false);
        s.load_pending = false;
    } else if (s.clear_pending) {
        if (s.texture != 0) texture_cache_remove(global_texture_cache, s.texture);
        s.file_name.clear();
        s.texture = 0;
        s.clear_pending = false;
    }
}

void draw_skyline_panorama(float opacity, float height, float azimuth) {
    const band_table& t = band_for(height);
    glPushMatrix();
    glRotatef(-azimuth, 0, 0, 1);
    glColor4f(1, 1, 1, opacity);
    glBegin(GL_QUADS);
    for (int i = 0; i < band_rows; ++i) {
        for (int j = 0; j < band_columns; ++j) {
            band_vertex(t, i, j + 1);
            band_vertex(t, i, j);
            band_vertex(t, i + 1, j);
            band_vertex(t, i + 1, j + 1);
        }
    }
    glEnd();
    glPopMatrix();
}

skyline_weight skyline_weights(float sun_altitude, float opacity) {
    const float s = sun_altitude / deg;
    if (s >= 10) return {opacity, 0};
    if (s <= -10) return {0, opacity};
    const float k = (s + 10) / 20;
    return {opacity * k, opacity * (1 - k)};
}

void draw_skylines(float sun_altitude, float opacity) {
    const std::lock_guard lock(scene_lock());
    const skyline_weight w = skyline_weights(sun_altitude, opacity);
    // A slot's image is read when it first shows, so that by day the night one (a large file) waits;
    // emptying a slot never waits.
    if (w.day > 0 || !slots[SKYLINE_DAY].load_pending) reload_skyline_texture(SKYLINE_DAY);
    if (w.night > 0 || !slots[SKYLINE_NIGHT].load_pending) reload_skyline_texture(SKYLINE_NIGHT);
    const skyline_info& day = slots[SKYLINE_DAY];
    const skyline_info& night = slots[SKYLINE_NIGHT];
    if (day.texture == 0 && night.texture == 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthMask(GL_FALSE);
    draw_slot(day, w.day);
    draw_slot(night, w.night);
    glDepthMask(GL_TRUE);
    glPopAttrib();
}
