/*
 * Chooses, loads and draws the day and night horizon panoramas around the observer. set_skyline
 * picks the nearest site whose area holds the point, and set_skyline_slot only marks each slot's
 * load or clear as pending, under the scene lock. On the drawing thread, draw_skylines applies
 * those pendings, with a night load waiting until the night band shows. It then draws each slot as
 * a textured band of 36 x 72 quads on the unit sphere, crossfaded by the Sun's altitude. To skip
 * clear-sky quads, the alpha of every mipmap level is read back once per image. The cells flagged
 * for the coarsest level the view can sample are then drawn. That cache is dropped whenever a
 * slot's texture is replaced or cleared.
 */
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

// Indexed by SKYLINE_DAY and SKYLINE_NIGHT; callers mask the slot number with & 1.
skyline_info slots[2];

// The cells that can show, by level, of each slot's image; empty until the image is first drawn.
struct slot_cells {
    std::vector<std::vector<uint8_t>> by_level;
    // Size of mipmap level 0, the input to skyline_coarsest_level.
    int width = 0, height = 0;
} cells_of_slot[2];

constexpr int band_rows = 36;
// 72 columns of 5 degrees each close the full circle; rows divide the band's height.
constexpr int band_columns = 72;
constexpr float deg = 0.017453292f;

struct band_table {
    // -1 forces a fill on the first call. The single table is keyed only on height, so bands of
    // two different heights refill it in turn.
    float height = -1;
    // One more entry than cells, for the top edge and the closing column at 360 degrees.
    float cos_e[band_rows + 1], sin_e[band_rows + 1];
    float cos_phi[band_columns + 1], sin_phi[band_columns + 1];
};

const band_table& band_for(float height) {
    static band_table table;
    if (table.height == height) return table;
    table.height = height;
    for (int i = 0; i <= band_rows; ++i) {
        // For a height of 10, row i sits at i * 10 / 36 degrees and row 36 at 10 degrees.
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
    // s runs once around the band, and t runs from 0 at the horizon to 1 at the band's top.
    glTexCoord2f(float(j) / band_columns, float(i) / band_rows);
    glVertex3f(t.cos_e[i] * t.cos_phi[j], t.cos_e[i] * t.sin_phi[j], t.sin_e[i]);
}

std::vector<alpha_level> bound_alpha_levels() {
    std::vector<alpha_level> levels;
    // Packing at 1 makes each row exactly width bytes, which is the buffer size reserved below; 4
    // is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0; level < 32; ++level) {
        alpha_level a;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &a.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &a.height);
        // Reads at most 32 levels and stops at the first level reported as having no size.
        if (a.width <= 0 || a.height <= 0) break;
        a.alpha.resize(size_t(a.width) * size_t(a.height));
        glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, a.alpha.data());
        levels.push_back(std::move(a));
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return levels;
}

// Most of a panorama is clear sky: its cells are left out, which the frame cannot tell.
const std::vector<uint8_t>* cells_to_draw(int index, float height) {
    slot_cells& c = cells_of_slot[index];
    if (c.by_level.empty()) {
        const std::vector<alpha_level> levels = bound_alpha_levels();
        // Without levels, no cells are cached; the nullptr draws every cell and the next call
        // tries again.
        if (levels.empty()) return nullptr;
        c.width = levels[0].width;
        c.height = levels[0].height;
        c.by_level = skyline_band_cells(levels);
    }
    double modelview[16], projection[16];
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int level = skyline_coarsest_level(modelview, projection, viewport, height, c.width, c.height);
    // An estimate of -1 or a level past the last one also gives nullptr, so the whole band is
    // drawn.
    return level >= 0 && size_t(level) < c.by_level.size() ? &c.by_level[size_t(level)] : nullptr;
}

void draw_slot(int index, float opacity) {
    const skyline_info& slot = slots[index];
    if (slot.texture == 0 || opacity <= 0) return;
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    // cells_to_draw reads the bound texture, so it must come after the bind.
    draw_skyline_panorama(opacity, slot.height, slot.azimuth, cells_to_draw(index, slot.height));
}

// Texels [first, last] of a level's row or column that linear filtering reads for coordinates from
// a to b, one more on each side for the rounding of the interpolated coordinates.
void texel_span(double a, double b, int size, int& first, int& last) {
    // Texel i's centre is at (i + 0.5) / size. For width 720 and column 0, a = 0 gives -2 and b =
    // 1/72 gives floor(9.5) + 2 = 11, so texels -2 to 11.
    first = int(std::floor(a * size - 0.5)) - 1;
    last = int(std::floor(b * size - 0.5)) + 2;
}

bool cell_shows(const alpha_level& level, int row, int column) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    texel_span(double(column) / band_columns, double(column + 1) / band_columns, level.width, x0, x1);
    texel_span(double(row) / band_rows, double(row + 1) / band_rows, level.height, y0, y1);
    // Rows are clamped, as T is.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, level.height - 1);
    // A span as wide as the level is replaced by each column exactly once.
    if (x1 - x0 + 1 >= level.width) x0 = 0, x1 = level.width - 1;
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* line = level.alpha.data() + size_t(y) * size_t(level.width);
        for (int x = x0; x <= x1; ++x)
            if (line[(x % level.width + level.width) % level.width] != 0) return true;
    }
    return false;
}

double column_norm(const double m[16], int c) {
    // Length of column c of the upper 3 x 3 block, the scale the model-view applies to local axis
    // c.
    return std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] + m[4 * c + 2] * m[4 * c + 2]);
}

}  // namespace

vector3<float> lon_lat_to_vec(float longitude, float latitude) {
    const float lon = longitude * deg, lat = latitude * deg;
    // z points to latitude 90 and x to longitude 0 on the equator.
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
        // skyline_area_radius is compared in radians, the unit of skyline_angle.
        if (angle > site.skyline_area_radius) continue;
        // Only a strictly smaller angle replaces the best, so on a tie the earlier site wins.
        if (!best || angle < best_angle) best = &site, best_angle = angle;
    }
    // The empty choice clears both slots through set_skyline_slot.
    if (!best) return {};
    return {best->day_skyline,          best->night_skyline,       best->day_skyline_height,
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
    // A name containing either path separator is rejected even when stays_inside_directory accepts
    // it.
    const bool usable = !name.empty() && stays_inside_directory(name) &&
                        name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
    if (usable) {
        // Returning to a site keeps its image even while an emptying is still pending.
        s.clear_pending = false;
        // The same name with a texture in place keeps that texture, while the height and azimuth
        // still change.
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
    // set_skyline_slot takes scene_lock() again on this thread while it is held here.
    const std::lock_guard lock(scene_lock());
    set_skyline_slot(day, day_height, day_azimuth, SKYLINE_DAY);
    set_skyline_slot(night, night_height, night_azimuth, SKYLINE_NIGHT);
}

void set_skyline(float longitude, float latitude) {
    std::vector<location> sites;
    {
        // Only the copy is made under the lock; the choice is made on the copy.
        const std::lock_guard lock(scene_lock());
        for (const auto& item : location_list.items) sites.push_back(item.first);
    }
    const skyline_choice c = choose_skylines(sites, longitude, latitude);
    set_skylines(c.day, c.night, c.day_height, c.night_height, c.day_azimuth, c.night_azimuth);
}

void reset_skyline_slots() {
    // Empty names clear both slots and restore the default height of 10 and azimuth of 0.
    set_skylines("", "", 10, 10, 0, 0);
}

void reload_skyline_texture(int slot) {
    const std::lock_guard lock(scene_lock());
    skyline_info& s = slots[slot & 1];
    // A new texture may get the name of the one it replaces.
    if (s.load_pending || s.clear_pending) cells_of_slot[slot & 1] = {};
    if (s.load_pending) {
        // The old texture leaves the cache before the new one is loaded.
        if (s.texture != 0) texture_cache_remove(global_texture_cache, s.texture);
        s.texture = load_texture_file(global_texture_cache, directories[DIR_SKYLINE], s.file_name,
                                      global_settings.performance.texture_reduction, false);
        // The pending flag clears whatever load_texture_file returned.
        s.load_pending = false;
    } else if (s.clear_pending) {
        if (s.texture != 0) texture_cache_remove(global_texture_cache, s.texture);
        // With the name emptied, a later set of the same name loads again.
        s.file_name.clear();
        s.texture = 0;
        s.clear_pending = false;
    }
}

std::vector<std::vector<uint8_t>> skyline_band_cells(const std::vector<alpha_level>& levels) {
    std::vector<std::vector<uint8_t>> by_level;
    // One buffer carries over from level to level, so a cell flagged at level L stays flagged in
    // every later entry.
    std::vector<uint8_t> cells(size_t(band_rows * band_columns), 0);
    for (const alpha_level& level : levels) {
        if (level.width <= 0 || level.height <= 0 ||
            level.alpha.size() != size_t(level.width) * size_t(level.height))
            std::fill(cells.begin(), cells.end(), 1);
        else
            for (int i = 0; i < band_rows; ++i)
                for (int j = 0; j < band_columns; ++j) {
                    uint8_t& c = cells[size_t(i * band_columns + j)];
                    // Cells already flagged are not scanned again.
                    if (!c) c = cell_shows(level, i, j);
                }
        by_level.push_back(cells);
    }
    return by_level;
}

int skyline_coarsest_level(const double modelview[16], const double projection[16], const int viewport[4],
                           float height, int texture_width, int texture_height) {
    const double h = double(height) * M_PI / 180;
    // projection[11] == -1 and projection[15] == 0 identify a perspective matrix; a band of 0 or
    // of 90 degrees and more has no bound.
    if (projection[11] != -1 || projection[15] != 0 || !(h > 0) || !(h < M_PI / 2)) return -1;
    // Texels per radian of arc on the band, across at its top and up.
    const double texels = std::max(texture_width / (2 * M_PI * std::cos(h)), texture_height / h);
    // The band's sphere in eye space: its radius, and the eye's distance from its centre.
    const double r_min =
        std::min({column_norm(modelview, 0), column_norm(modelview, 1), column_norm(modelview, 2)});
    const double r_max =
        std::max({column_norm(modelview, 0), column_norm(modelview, 1), column_norm(modelview, 2)});
    const double e = std::sqrt(modelview[12] * modelview[12] + modelview[13] * modelview[13] +
                               modelview[14] * modelview[14]);
    // The eye must lie within 0.9 of the smallest radius, which keeps the square root below real
    // and away from 0.
    if (!(r_min > 0) || !(e < 0.9 * r_min)) return -1;
    // Seen from the eye: farther than the radius and at a slant.
    const double seen = texels * (r_max + e) / (r_min * std::sqrt(1 - (e / r_min) * (e / r_min)));
    // Pixels per radian: nowhere in a perspective view fewer than at its centre.
    const double pixels =
        std::min(std::abs(projection[0]) * viewport[2], std::abs(projection[5]) * viewport[3]) / 2;
    if (!(pixels > 0) || !std::isfinite(seen)) return -1;
    // The filter's level from the larger of its screen derivatives, trilinear reading the next one
    // too, and one more for the rounding of its level.
    const double rho = 1.5 * seen / pixels;
    // For 2934 texels and 1000 pixels per radian, rho = 4.4, so ceil(2.14) + 2 = 5; rho of at most
    // 1 gives 2.
    return rho <= 1 ? 2 : int(std::ceil(std::log2(rho))) + 2;
}

void draw_skyline_panorama(float opacity, float height, float azimuth, const std::vector<uint8_t>* cells) {
    const band_table& t = band_for(height);
    // A cell list of any other size is ignored and the whole band is drawn.
    const bool culled = cells && cells->size() == size_t(band_rows * band_columns);
    glPushMatrix();
    glRotatef(-azimuth, 0, 0, 1);
    // With GL_MODULATE, white keeps the texture's colour and opacity scales its alpha.
    glColor4f(1, 1, 1, opacity);
    glBegin(GL_QUADS);
    for (int i = 0; i < band_rows; ++i) {
        for (int j = 0; j < band_columns; ++j) {
            if (culled && !(*cells)[size_t(i * band_columns + j)]) continue;
            // The vertex order fixes the quad's winding, which the culling in push_skyline_state
            // relies on.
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
    // Degrees. For example 0 gives k = 0.5, so each band gets half the opacity, and 5 gives 0.75
    // for the day band.
    const float s = sun_altitude / deg;
    if (s >= 10) return {opacity, 0};
    if (s <= -10) return {0, opacity};
    const float k = (s + 10) / 20;
    return {opacity * k, opacity * (1 - k)};
}

void push_skyline_state() {
    // These bits cover every enable, the blend function, the texture environment and the depth
    // mask changed below, so glPopAttrib restores them.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthMask(GL_FALSE);
}

void pop_skyline_state() {
    glDepthMask(GL_TRUE);
    glPopAttrib();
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
    // With neither texture present, no GL state is pushed.
    if (day.texture == 0 && night.texture == 0) return;
    push_skyline_state();
    // Day first, then night, both blended over what is already drawn.
    draw_slot(SKYLINE_DAY, w.day);
    draw_slot(SKYLINE_NIGHT, w.night);
    pop_skyline_state();
}
