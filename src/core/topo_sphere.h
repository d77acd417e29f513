#pragma once
// Relief of the bodies that have a topography file: a grid of patches, each a short pyramid of height
// grids, coarse to fine, with a one-sample border, and the heights the camera and the drawings read
// of it. Surface loads the spheres once at start-up and links them to the bodies' records; heights
// are answered on the main thread; the exaggeration may be set from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/vector.h"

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

int topography_height_at(TopoSphere* topography, double longitude, double latitude);
// Metres of planet i's relief at a site (degrees); 0 for a planet without a sphere.
double planet_site_terrain_height_m(int planet, double longitude, double latitude);
