/*
 * Rebuilds the star indexes under the scene lock, after the catalogue has filled the star records.
 * First it takes a bounding box over all star positions and resets the six face quadtrees. It then
 * registers each star as a scene object with a label and files it in the face quadtree of its
 * direction. The octree is built last, because it stores the object_index that registration sets.
 */
#include "deepsky/star_objects.h"

#include <mutex>

#include "deepsky/star_catalogue.h"
#include "deepsky/star_indexes.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

namespace {

// 8 · π / 180 ≈ 0.1396 radians.
constexpr float LABEL_ANGLE = 0.13962634f;  // 8 degrees

void build_face_quadtrees() {
    for (int f = 0; f < 6; ++f) init_face_quadtree(star_face_quadtrees[f], f);
}

// Registers star j as a scene object with its label and files it under its direction's face.
void register_star(int j) {
    kvl_star& star = stars[size_t(j)];
    // The object carries the star's index j, which draw_star later reads back as entry.index.
    star.object_index = register_object(kvl_object(OBJECT_STAR, j, 0, 1), star.key);
    add_label(star.key, star.object_index, "NameObject", 1.0f, global_settings.color.object_name_size, 0.0f,
              LABEL_ANGLE, true);
    all_star_objects.push_back(star.object_index);
    // A star whose direction yields no face stays in the octree and in all_star_objects, but in no
    // face quadtree.
    if (const auto face = direction_face(star.position))
        quadtree_insert_point(star_face_quadtrees[face->face], star.object_index, face->a, face->b);
}

vector3<float> narrowed(const vector3<double>& v) {
    return {float(v.x), float(v.y), float(v.z)};
}

}  // namespace

void build_star_octree() {
    const std::lock_guard lock(scene_lock());
    tree_bbox3<float> box;
    for (const kvl_star& star : stars) box.expand(narrowed(star.position));
    build_face_quadtrees();
    all_star_objects.clear();
    all_star_objects.reserve(stars.size());
    ++star_index_builds;
    // A star registers itself and its label, and the label registers once more.
    reserve_scene_objects(2 * stars.size());
    labels.reserve(labels.size() + stars.size());
    for (int j = 0; j < star_count(); ++j) register_star(j);
    // The new root replaces the old tree, sized by the box over all positions.
    star_octree.root = std::make_unique<octree_node<float>>(nullptr, box);
    for (const kvl_star& star : stars)
        octree_insert_point(star_octree, star.object_index, narrowed(star.position));
}
