#pragma once
// The star octree and the six face quadtrees of star directions, filled by the star catalogue,
// and their culling by the planes of a view (world axes, inside where n . p + offset < 0).
#include <cstdint>
#include <vector>

#include "core/vector.h"
#include "deepsky/point_trees.h"

extern octree<float> star_octree;
extern quadtree<float> star_face_quadtrees[6];
extern std::vector<int> all_star_objects;
extern uint64_t star_index_builds;  // counted by build_star_octree

const std::vector<int>& all_star_object_list();
// Changes each time the indexes are built anew, that is whenever the catalogue was.
uint64_t star_catalogue_version();
// True when the octree's root box lies wholly outside one of the first five planes (or there is no tree).
bool star_octree_outside(const vector3<double> normals[6], const double offsets[6]);
// Appends the stars of the octree inside the first five planes.
void collect_octree_stars(const vector3<double> normals[6], const double offsets[6], std::vector<int>& out);
// Appends the stars of face quadtree `face` (0..5) inside the first five planes, turned into its frame.
void collect_face_stars(int face, const vector3<double> normals[6], const double offsets[6],
                        std::vector<int>& out);
// The planes turned into a face's frame: a world plane n . p + d becomes one on face coordinates.
cull_planes<float> planes_in_face_frame(const quadtree<float>& tree, const vector3<double> normals[6],
                                        const double offsets[6], int count);
