#pragma once
// Relief of the bodies that have a topography file: a grid of patches, each a short pyramid of height
// grids, coarse to fine, with a one-sample border. Loaded once at start-up; heights answered on the
// main thread; the exaggeration may be set from any thread.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/vector.h"
#include "formats/paths.h"
#include "solar/earth_detail_textures.h"

inline constexpr int TOPO_MAX_LEVELS = 10;
inline constexpr int TOPO_MAX_CELLS = 256;

struct PatchGrid {
    int nx = 0, ny = 0;
    std::vector<int16_t> heights;  // (ny + 3) rows of (nx + 3), rows and columns -1 .. n + 1
    std::vector<float> sin_lat, cos_lat, cos_lon, sin_lon;
    unsigned texture = 0;
    float tu0 = 0, tv0 = 0, tu1 = 0, tv1 = 0;

    int16_t at(int row, int column) const { return heights[size_t((row + 1) * (nx + 3) + column + 1)]; }
    void alloc(int cells_x, int cells_y);
};

struct TopoPatch {
    int last_level = 0;
    float lon0 = 0, lon1 = 0, lat0 = 0, lat1 = 0;
    vector3<float> corners[4];
    vector3<float> center;
    float size = 0;  // radians
    std::unique_ptr<PatchGrid> levels[TOPO_MAX_LEVELS];

    void calc_corners();
};

struct TopoSphere {
    float radius = 1;  // metres
    float height_scale = 0;
    std::atomic<float> height_factor{1};
    unsigned texture = 0;
    float lon_offset = 0;
    int nx = 0, ny = 0;
    std::vector<TopoPatch> patches;

    // Metres at a longitude and latitude (degrees); 0 without patches.
    int16_t height_at(float lon, float lat) const;
    static vector3<float> lonlat_to_xyz(float lon, float lat);
};

// Height steps at a point of one patch, from its finest level; 0 outside the patch.
int16_t topo_patch_height_at(const TopoPatch& patch, float lon, float lat);

// A sphere read from an open file; false, with the sphere left empty, on any read past the end or
// any count, level or value outside the format's limits.
bool load_topo_sphere(TopoSphere& sphere, FILE* file);
bool load_topo_sphere(TopoSphere& sphere, const std::string& path);

// The loaded sphere of an object key, or null.
TopoSphere* find_topo_sphere(const std::string& key);
void load_topography(const directory_slot& data);
void link_planet_places_and_topography();
void link_satellite_places_and_topography();
void set_topography_relief(float factor);
int topography_height_at(TopoSphere* topography, double longitude, double latitude);
// Metres of planet i's relief at a site (degrees); 0 for a planet without a sphere.
double planet_site_terrain_height_m(int planet, double longitude, double latitude);
// Tests put their own spheres into the table and take them out again.
void add_topo_sphere(const std::string& key, std::unique_ptr<TopoSphere> sphere);
void remove_topo_sphere(const std::string& key);
// Planet surfaces: the Earth's topography patch grid given its base texture, and a patch's detail
// texture on its levels from 4 up (row and column clamped to the grid).
void set_topography_base_texture(TopoSphere* earth, unsigned texture);
void set_topography_patch_detail(TopoSphere* earth, int row, int column, unsigned texture,
                                 const texture_window& window);
// The Earth's texture as the grid's base, and every detail window's patches given their image
// (textures[i] for window i; 0 skips it).
void apply_earth_detail_textures(TopoSphere* earth, unsigned base_texture, const unsigned textures[3]);
// The same with the loaded Earth texture and detail images, once the textures are loaded; nothing
// while the Earth has no grid.
void apply_earth_detail_textures();
