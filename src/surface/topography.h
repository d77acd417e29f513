#pragma once
// The loading of the relief spheres (core/topo_sphere.h) of the bodies that have a topography file,
// once at start-up, their links to the bodies and places, their exaggeration and the Earth's detail
// textures on them.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/topo_sphere.h"
#include "core/vector.h"
#include "formats/paths.h"
#include "solar/earth_detail_textures.h"

// A sphere read from an open file; false, with the sphere left empty, on any read past the end or
// any count, level or value outside the format's limits.
bool load_topo_sphere(TopoSphere& sphere, FILE* file);
// The same from the file at `path`: one that is not there is no fault, one that is refused is named.
bool load_topo_sphere(TopoSphere& sphere, const std::string& path);

// The loaded sphere of an object key, or null.
TopoSphere* find_topo_sphere(const std::string& key);
void load_topography(const directory_slot& data);
void link_planet_places_and_topography();
void link_satellite_places_and_topography();
void set_topography_relief(float factor);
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
