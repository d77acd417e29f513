/*
 * Sizes the patch grids and answers terrain heights. TopoSphere::height_at picks the patch of a
 * longitude and latitude from the sphere's nx by ny grid. topo_patch_height_at interpolates
 * bilinearly in that patch's finest level, and the planet lookup goes through the planets table's
 * topography pointer. The stored values are int16_t steps, which height_scale turns into the
 * returned height.
 */
#include "core/topo_sphere.h"

#include <algorithm>
#include <cmath>

#include "core/planet_records.h"

namespace {

// Degrees to radians, in float.
constexpr float deg = 0.017453292f;
// How far past a patch edge rounding may put a point that belongs to it.
constexpr float edge_epsilon = 1e-4f;

}  // namespace

// Each axis gets n + 3 samples: the n + 1 corners of the n cells plus one border sample on each
// side, which at() reaches through its +1 offset. For example, 4 by 2 cells give 7 × 5 = 35
// heights.
void PatchGrid::alloc(int cells_x, int cells_y) {
    nx = cells_x;
    ny = cells_y;
    heights.assign(size_t(nx + 3) * size_t(ny + 3), 0);
    sin_lat.assign(size_t(ny + 3), 0);
    cos_lat.assign(size_t(ny + 3), 0);
    cos_lon.assign(size_t(nx + 3), 0);
    sin_lon.assign(size_t(nx + 3), 0);
}

void TopoPatch::calc_corners() {
    corners[0] = TopoSphere::lonlat_to_xyz(lon0, lat0);
    corners[1] = TopoSphere::lonlat_to_xyz(lon1, lat0);
    corners[2] = TopoSphere::lonlat_to_xyz(lon0, lat1);
    corners[3] = TopoSphere::lonlat_to_xyz(lon1, lat1);
    const float lat_c = (lat0 + lat1) / 2;
    center = TopoSphere::lonlat_to_xyz((lon0 + lon1) / 2, lat_c);
    // size is twice the larger angular extent, with the longitude span shrunk by cos of the mid
    // latitude. For example, lon 0..10 and lat 60..70 give 2 × max(cos 65° × 10°, 10°) = 20°, held
    // in radians.
    size = 2 * std::max(std::cos(lat_c * deg) * std::fabs(lon1 - lon0) * deg, std::fabs(lat1 - lat0) * deg);
}

vector3<float> TopoSphere::lonlat_to_xyz(float lon, float lat) {
    // Works from the colatitude, whose sine is cos(lat), so the local names hold what they say.
    // Latitude 90 maps to +z.
    const float colat = (90 - lat) * deg, l = lon * deg;
    const float cos_lat = std::sin(colat), sin_lat = std::cos(colat);
    return {cos_lat * std::cos(l), cos_lat * std::sin(l), sin_lat};
}

int16_t TopoSphere::height_at(float lon, float lat) const {
    if (patches.empty() || !std::isfinite(lon) || !std::isfinite(lat)) return 0;
    // Rows count down from latitude 90. For example, ny = 18 and lat 45 give row int(18 × 45 /
    // 180) = 4. The clamp keeps lat -90 in the last row.
    const int row = std::clamp(int(float(ny) * (90 - lat) / 180), 0, ny - 1);
    // Shifted so that longitude -180 falls in column 0. fmod keeps the sign of its argument, hence
    // the fix for negatives.
    float wrapped = std::fmod(lon + 180, 360.0f);
    if (wrapped < 0) wrapped += 360;
    const int column = std::clamp(int(float(nx) * wrapped / 360), 0, nx - 1);
    // The patches are stored row by row, nx to a row.
    const float h = float(topo_patch_height_at(patches[size_t(row * nx + column)], lon, lat));
    // A scale that takes the height past the step range gives the range's end.
    return int16_t(std::clamp(h * height_scale, float(INT16_MIN), float(INT16_MAX)));
}

int16_t topo_patch_height_at(const TopoPatch& patch, float lon, float lat) {
    // Wraps the longitude into -180..180 to match the patch bounds. For example, 200 becomes 380
    // mod 360 = 20, then -160.
    float l = std::fmod(lon + 180, 360.0f);
    if (l < 0) l += 360;
    l -= 180;
    // fu is 0 at lon0 and 1 at lon1, and fv is 0 at lat0 and 1 at lat1.
    float fu = (l - patch.lon0) / (patch.lon1 - patch.lon0);
    const float fv = (patch.lat0 - lat) / (patch.lat0 - patch.lat1);
    // A patch ending at 180 holds that longitude, which the wrap has moved to -180.
    if (fu < -edge_epsilon) fu = (l + 360 - patch.lon0) / (patch.lon1 - patch.lon0);
    // The negated test also turns away NaN fractions, such as those a zero-width patch gives.
    if (!(fu >= -edge_epsilon && fu <= 1 + edge_epsilon && fv >= -edge_epsilon && fv <= 1 + edge_epsilon))
        return 0;
    // Points within edge_epsilon past an edge are pulled onto it.
    fu = std::clamp(fu, 0.0f, 1.0f);
    const float fv_c = std::clamp(fv, 0.0f, 1.0f);
    // Heights come only from the level at last_level.
    const PatchGrid& g = *patch.levels[patch.last_level];
    // A fraction of 1 gives ix = nx, whose ix + 1 neighbour is the border column nx + 1, so the
    // lookup stays inside the array. Rows behave the same way.
    const float x = fu * float(g.nx), y = fv_c * float(g.ny);
    const int ix = int(x), iy = int(y);
    const float fx = x - float(ix), fy = y - float(iy);
    // Bilinear blend of the four surrounding samples. For example, fx = 0.25 and fy = 0 give 0.75
    // of the left sample plus 0.25 of the right one.
    const float h = (1 - fx) * (1 - fy) * float(g.at(iy, ix)) + fx * (1 - fy) * float(g.at(iy, ix + 1)) +
                    fx * fy * float(g.at(iy + 1, ix + 1)) + (1 - fx) * fy * float(g.at(iy + 1, ix));
    // The conversion truncates toward zero.
    return int16_t(h);
}

int topography_height_at(TopoSphere* topography, double longitude, double latitude) {
    // A null sphere gives 0.
    return topography ? topography->height_at(float(longitude), float(latitude)) : 0;
}

double planet_site_terrain_height_m(int planet, double longitude, double latitude) {
    // A planet index outside the table gives 0.
    if (planet < 0 || size_t(planet) >= planets.size()) return 0;
    return topography_height_at(planets[size_t(planet)].topography, longitude, latitude);
}
