#pragma once
// The day and night horizon panoramas of the landing site nearest the observer: the choice of site,
// the two slots the choice marks, and the band the ground drawing lays around the horizon. Slots are
// changed and used under the scene lock; textures are touched only by the drawing thread.
#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"
#include "scene/locations.h"

enum skyline_slot_index { SKYLINE_DAY = 0, SKYLINE_NIGHT = 1 };

struct skyline_info {
    bool clear_pending = false;
    bool load_pending = false;
    std::string file_name;
    unsigned texture = 0;
    float height = 10;  // degrees
    float azimuth = 0;  // degrees
};

// Both names, heights and azimuths a point gets; "" and the defaults when no site holds it.
struct skyline_choice {
    std::string day, night;
    float day_height = 10, night_height = 10;
    float day_azimuth = 0, night_azimuth = 0;
};

// Unit vector of a longitude and latitude in degrees, in single precision.
vector3<float> lon_lat_to_vec(float longitude, float latitude);
// Angle in radians between two points given in degrees; 0 for the same point.
float skyline_angle(float lon1, float lat1, float lon2, float lat2);
// The skylines of the nearest site with a skyline file whose area holds the point.
skyline_choice choose_skylines(const std::vector<location>& sites, float longitude, float latitude);

// A copy of the slot, taken under the scene lock.
skyline_info skyline_slot(int slot);
// One slot given a name, height and azimuth. Names that would leave the skyline directory are
// treated as empty.
void set_skyline_slot(const std::string& name, float height, float azimuth, int slot);
void set_skylines(const std::string& day, const std::string& night, float day_height, float night_height,
                  float day_azimuth, float night_azimuth);
void set_skyline(float longitude, float latitude);
void reset_skyline_slots();
// Applies a slot's pending load or clear; GL context current.
void reload_skyline_texture(int slot);
// The alpha of one mipmap level, row by row.
struct alpha_level {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};
// The band's cells (36 rows from the horizon up, 72 columns) that can show: entry L flags the cells
// for which linear filtering of levels 0 to L reads a texel that is not fully transparent (S wraps,
// T is clamped). A cell whose texels are all transparent leaves the frame as it was.
std::vector<std::vector<uint8_t>> skyline_band_cells(const std::vector<alpha_level>& levels);
// The coarsest mipmap level that drawing a band of `height` degrees from a texture of width x height
// texels can read with these GL matrices (column-major) and viewport: the band seen no smaller than
// at the centre of a perspective view, with room for the filter's rounding. -1 when no bound holds
// (a parallel projection, or the eye outside the band's sphere).
int skyline_coarsest_level(const double modelview[16], const double projection[16], const int viewport[4],
                           float height, int texture_width, int texture_height);
// The band from the horizon to `height` degrees with the bound texture, turned by -azimuth about z;
// with `cells`, only the cells flagged in it.
void draw_skyline_panorama(float opacity, float height, float azimuth,
                           const std::vector<uint8_t>* cells = nullptr);
// The opacities of the day and night bands: the day alone from 10 degrees of Sun altitude (radians),
// the night alone from -10 degrees down, crossfaded between.
struct skyline_weight {
    float day = 0, night = 0;
};
skyline_weight skyline_weights(float sun_altitude, float opacity);
// The state the panoramas draw in: textured and blended over the sky, back faces culled, depth neither
// tested nor written. The pop puts the previous state back.
void push_skyline_state();
void pop_skyline_state();
// Both slots applied, then the day and night bands crossfaded by the Sun's altitude (radians).
void draw_skylines(float sun_altitude, float opacity);
