/*
 * Reads relief spheres from little-endian binary files, keeps them by object key in one table and
 * links them to the planets and satellites. A file holds a header (height scale, radius, patch
 * grid size) and then one patch per grid cell. Each patch has its bounds in degrees and levels
 * 0..last_level of int16 height grids, with trigonometry and texture windows filled in as they are
 * read. Loading must come before linking, and the Earth detail textures go on after the Earth's
 * sphere is linked, because they overwrite the texture window of levels 4 and up.
 */
#include "surface/topography.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/file_open.h"
#include "formats/modes.h"
#include "solar/earth_detail_textures.h"
#include "solar/solar_textures.h"

namespace {

// Degrees to radians.
constexpr float deg = 0.017453292f;

// Built on first use. It owns every sphere, and the pointers that find_topo_sphere hands out stay
// valid until the key is replaced or removed.
std::map<std::string, std::unique_ptr<TopoSphere>>& sphere_table() {
    static std::map<std::string, std::unique_ptr<TopoSphere>> table;
    return table;
}

// Little-endian reads whatever the host order.
bool read_u32(FILE* f, uint32_t& v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    // For example, the bytes 01 02 00 00 give 0x0201.
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}
bool read_i32(FILE* f, int32_t& v) {
    uint32_t u = 0;
    if (!read_u32(f, u)) return false;
    v = int32_t(u);
    return true;
}
bool read_f32(FILE* f, float& v) {
    uint32_t u = 0;
    if (!read_u32(f, u)) return false;
    std::memcpy(&v, &u, 4);
    // NaN and infinities count as read failures, so a corrupt bound or scale refuses the whole
    // file.
    return std::isfinite(v);
}
// Reads exactly out.size() values, so the caller sizes the vector first. Each value is two bytes,
// low byte first.
bool read_i16s(FILE* f, std::vector<int16_t>& out) {
    std::vector<unsigned char> b(out.size() * 2);
    if (std::fread(b.data(), 1, b.size(), f) != b.size()) return false;
    for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(uint16_t(b[2 * i] | b[2 * i + 1] << 8));
    return true;
}

// Fills ny+3 rows and nx+3 columns, one ring beyond the patch on each side, so normals at the edge
// can use neighbours. For example, with lat0 -90, lat1 -60 and ny 2, row -1 is at latitude -105,
// colatitude 195, and its cosine entry is about -0.26.
void fill_trig(PatchGrid& g, const TopoPatch& p) {
    for (int r = -1; r <= g.ny + 1; ++r) {
        // Through the colatitude, so rows beyond a pole get a negative cosine.
        const float colat = (90 - (p.lat0 + float(r) * (p.lat1 - p.lat0) / float(g.ny))) * deg;
        g.cos_lat[size_t(r + 1)] = std::sin(colat);
        g.sin_lat[size_t(r + 1)] = std::cos(colat);
    }
    for (int c = -1; c <= g.nx + 1; ++c) {
        const float lon = (p.lon0 + float(c) * (p.lon1 - p.lon0) / float(g.nx)) * deg;
        g.cos_lon[size_t(c + 1)] = std::cos(lon);
        g.sin_lon[size_t(c + 1)] = std::sin(lon);
    }
}

// The first word is read and ignored. alloc must run before read_i16s, because the height count
// comes from the vector it sizes.
bool read_level(FILE* f, TopoPatch& p, int k) {
    int32_t reserved = 0, nx = 0, ny = 0;
    if (!read_i32(f, reserved) || !read_i32(f, nx) || !read_i32(f, ny)) return false;
    if (nx < 1 || ny < 1 || nx > TOPO_MAX_CELLS || ny > TOPO_MAX_CELLS) return false;
    auto g = std::make_unique<PatchGrid>();
    g->alloc(nx, ny);
    if (!read_i16s(f, g->heights)) return false;
    fill_trig(*g, p);
    // u runs with longitude over a full turn, and v maps latitude -90..90 onto 0..1. For example,
    // lon0 90 gives u 0.25 and lat0 0 gives v 0.5.
    g->tu0 = p.lon0 / 360;
    g->tv0 = p.lat0 / 180 + 0.5f;
    g->tu1 = p.lon1 / 360;
    g->tv1 = p.lat1 / 180 + 0.5f;
    p.levels[k] = std::move(g);
    return true;
}

bool read_patch(FILE* f, TopoPatch& p) {
    if (!read_f32(f, p.lon0) || !read_f32(f, p.lon1) || !read_f32(f, p.lat0) || !read_f32(f, p.lat1))
        return false;
    // Bounds are angles: far past a full turn their sums and differences overflow to no position.
    const auto angle = [](float v) { return std::abs(v) <= 360; };
    if (!angle(p.lon0) || !angle(p.lon1) || !angle(p.lat0) || !angle(p.lat1)) return false;
    // A patch with zero width or zero height is refused.
    if (p.lon0 == p.lon1 || p.lat0 == p.lat1) return false;
    int32_t last = 0;
    // The level count is last+1, so last must lie in 0..TOPO_MAX_LEVELS-1.
    if (!read_i32(f, last) || last < 0 || last >= TOPO_MAX_LEVELS) return false;
    p.last_level = last;
    for (int k = 0; k <= last; ++k)
        if (!read_level(f, p, k)) return false;
    // Corners come from the bounds only after every level has read successfully.
    p.calc_corners();
    return true;
}

// Smallest bytes a patch can take: its header and one level of one cell.
constexpr long min_patch_bytes = 20 + 12 + 16 * 2;

}  // namespace

bool load_topo_sphere(TopoSphere& sphere, FILE* f) {
    // Cleared first, so a failure anywhere below leaves the sphere without patches.
    sphere.patches.clear();
    sphere.nx = sphere.ny = 0;
    float scale = 0, radius = 0;
    int32_t nx = 0, ny = 0;
    if (!read_f32(f, scale) || !read_f32(f, radius) || !read_i32(f, nx) || !read_i32(f, ny)) return false;
    // !(radius > 0) also rejects NaN.
    if (nx < 1 || ny < 1 || !(radius > 0) || !std::isfinite(radius) || !std::isfinite(scale)) return false;
    const int64_t left = stream_bytes_left(f);
    // Bounds the patch count by the bytes still in the file before allocating. With 640 bytes left
    // and 64 bytes per patch at least, at most 10 patches are accepted.
    if (left < 0 || int64_t(nx) * int64_t(ny) > left / min_patch_bytes) return false;
    std::vector<TopoPatch> patches(size_t(nx) * size_t(ny));
    for (TopoPatch& p : patches)
        if (!read_patch(f, p)) return false;
    // The sphere's fields change only once every patch has read.
    sphere.height_scale = scale;
    sphere.radius = radius;
    sphere.nx = nx;
    sphere.ny = ny;
    sphere.patches = std::move(patches);
    // Shifts every level's u by half a turn, wraps it into [0, 1) and keeps its width. For
    // example, tu0 -0.5 and tu1 -0.25 become 0 and 0.25.
    sphere.lon_offset = 180;
    for (TopoPatch& p : sphere.patches) {
        for (int k = 0; k <= p.last_level; ++k) {
            PatchGrid& g = *p.levels[k];
            float u = g.tu0 + sphere.lon_offset / 360;
            if (u >= 1) u -= 1;
            if (u < 0) u += 1;
            g.tu1 = g.tu1 - g.tu0 + u;
            g.tu0 = u;
        }
    }
    return true;
}

bool load_topo_sphere(TopoSphere& sphere, const std::string& path) {
    // A body may have no topography.
    const unique_file file = open_if_present(path, DATA_MAP_FILE, "the body is drawn without its relief");
    // A missing file yields a null handle and false, with no parse attempted.
    return file && load_topo_sphere(sphere, file.get());
}

TopoSphere* find_topo_sphere(const std::string& key) {
    const auto found = sphere_table().find(key);
    return found == sphere_table().end() ? nullptr : found->second.get();
}

void add_topo_sphere(const std::string& key, std::unique_ptr<TopoSphere> sphere) {
    // An existing entry under the key is replaced, and its old sphere is destroyed.
    sphere_table()[key] = std::move(sphere);
}

void remove_topo_sphere(const std::string& key) {
    sphere_table().erase(key);
}

// Each sphere gets the current relief factor before loading. A sphere whose file is missing or
// refused is dropped and never enters the table.
void load_topography(const directory_slot& data) {
    static const char* const files[][2] = {{"PLNT_EARTH", "earth_topo.dat"},
                                           {"SAT_E_MOON", "moon_topo.dat"},
                                           {"PLNT_MARS", "mars_topo.dat"},
                                           {"PLNT_MERCURY", "mercury_topo.dat"}};
    for (const auto& entry : files) {
        auto sphere = std::make_unique<TopoSphere>();
        sphere->height_factor = topography_factor();
        if (load_topo_sphere(*sphere, make_path(data, entry[1])))
            add_topo_sphere(entry[0], std::move(sphere));
    }
}

void link_planet_places_and_topography() {
    for (planet& p : planets) {
        // The place lists are linked by their own owner, which the planet drawer asks directly.
        p.topography = find_topo_sphere(p.key);
    }
}

void link_satellite_places_and_topography() {
    for (auto& item : satellites.items) {
        item.first.topography = find_topo_sphere(item.first.key);
    }
}

void set_topography_relief(float factor) {
    // Changes only spheres already in the table. Drawing reads the factor with load().
    for (auto& entry : sphere_table()) entry.second->height_factor = factor;
}

void set_topography_base_texture(TopoSphere* earth, unsigned texture) {
    if (earth) earth->texture = texture;
}

void set_topography_patch_detail(TopoSphere* earth, int row, int column, unsigned texture,
                                 const texture_window& window) {
    if (!earth || earth->patches.empty()) return;
    // Clamped and row-major. With nx 8 and ny 4, row 5 and column -1 become row 3 and column 0,
    // which is index 24.
    TopoPatch& p = earth->patches[size_t(std::clamp(row, 0, earth->ny - 1) * earth->nx +
                                         std::clamp(column, 0, earth->nx - 1))];
    // Patches with fewer than five levels are left unchanged. The window replaces the u shift the
    // loader applied.
    for (int k = 4; k <= p.last_level; ++k) {
        PatchGrid& g = *p.levels[k];
        g.texture = texture;
        g.tu0 = window.u_left;
        g.tv0 = window.v_top;
        g.tu1 = window.u_right;
        g.tv1 = window.v_bottom;
    }
}

void apply_earth_detail_textures(TopoSphere* earth, unsigned base_texture, const unsigned textures[3]) {
    set_topography_base_texture(earth, base_texture);
    for (size_t i = 0; i < earth_detail_windows.size(); ++i) {
        const earth_detail_window& w = earth_detail_windows[i];
        // textures[i] belongs to window i. A zero leaves that window's patches on the base
        // texture.
        if (textures[i] == 0) continue;
        for (int row = w.first_row; row <= w.last_row; ++row)
            for (int column = w.first_column; column <= w.last_column; ++column)
                set_topography_patch_detail(
                    earth, row, column, textures[i],
                    earth_detail_patch(w, row - w.first_row, column - w.first_column));
    }
}

void apply_earth_detail_textures() {
    // Also returns when the Earth has no linked sphere.
    if (planets.size() <= EARTH_INDEX || !planets[EARTH_INDEX].topography) return;
    const planet& earth = planets[EARTH_INDEX];
    apply_earth_detail_textures(earth.topography, earth.texture, earth_detail_textures);
}
