/*
 * Reads the two binary point catalogues into per-class blocks and octrees held in globals. Each
 * 16-byte record holds four floats read through get_u32, assigned as right ascension, declination,
 * distance and colour. Records with a non-finite value or position are dropped, and the colour
 * maps to a class 0..4. build_point_classes bins each class into a grid of 16 cells per axis over
 * that class's bounding box, then inserts each block's box into the class octree. Loading also
 * grows the capacity of the shared visible_blocks to the largest block count.
 */
#include "deepsky/point_clouds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/coordinate_conversions.h"
#include "formats/file_open.h"
#include "formats/little_endian.h"

point_class_blocks sdss_blocks, qso_blocks;
point_class_octrees sdss_octrees, qso_octrees;
int32_t sdss_count = 0, qso_count = 0;
std::vector<int32_t> visible_blocks;

namespace {

int clamp_class(double x) {
    // Truncation toward zero; a value past the int range is a class limit, not undefined behaviour.
    if (!(x < 5)) return 4;
    if (!(x > 0)) return 0;
    // Only values in (0, 5) reach this line, so int(x) already lies in 0..4.
    return std::clamp(int(x), 0, 4);
}

float f32_at(const unsigned char* p) {
    const uint32_t bits = get_u32(p);
    float f;
    // memcpy reinterprets the 32 bits as a float without aliasing issues.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Builds one catalogue in place; a second load replaces the first.
int load_catalogue(FILE* file, int (*rule)(float), point_class_blocks& blocks, point_class_octrees& octrees,
                   int32_t& count) {
    const std::vector<cloud_point> points = read_point_records(file, rule);
    // count is the number of points kept after dropped records, not the number of records in the
    // file.
    count = int32_t(points.size());
    const size_t largest = build_point_classes(points, blocks, octrees);
    // The capacity never shrinks, so one buffer serves both catalogues.
    visible_blocks.reserve(std::max(largest, visible_blocks.capacity()));
    return 1;
}

}  // namespace

int galaxy_color_class(float c) {
    // For example, c = -0.35 gives class 0, c = 0.1 gives 2.65 and so class 2, and c = 0.5 or more
    // gives class 4.
    return clamp_class((double(c) + 0.35) / 0.85 * 5);
}

int qso_color_class(float c) {
    // The colours from 0.1 to 1.75 span the five classes, so c = 0.76 gives 2.0 and class 2.
    return clamp_class((double(c) - 0.1) / 1.65 * 5);
}

std::vector<cloud_point> read_point_records(FILE* file, int (*color_class)(float)) {
    std::vector<cloud_point> points;
    unsigned char record[POINT_RECORD_BYTES];
    // A short last read ends the loop, so a partial record is ignored.
    while (std::fread(record, 1, sizeof record, file) == sizeof record) {
        const float ra = f32_at(record), dec = f32_at(record + 4), distance = f32_at(record + 8);
        const float c = f32_at(record + 12);
        if (!std::isfinite(ra) || !std::isfinite(dec) || !std::isfinite(distance) || !std::isfinite(c))
            continue;
        const vector3<float> p = catalogue_scene_position(ra, dec, distance);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        points.push_back({color_class(c), p});
    }
    return points;
}

size_t build_point_classes(const std::vector<cloud_point>& points, point_class_blocks& blocks,
                           point_class_octrees& octrees) {
    std::array<tree_bbox3<float>, POINT_CLOUD_CLASSES> boxes;
    // Each class gets its own bounds, so its grid covers only that class's points.
    for (const cloud_point& p : points) boxes[size_t(p.color_class)].expand(p.position);
    size_t largest = 0;
    for (int k = 0; k < POINT_CLOUD_CLASSES; ++k) {
        point_blocks grid;
        grid.reset(POINT_CLOUD_DIVISIONS, boxes[size_t(k)]);
        for (const cloud_point& p : points)
            if (p.color_class == k) grid.add(0, p.position);
        std::vector<point_block>& list = blocks[size_t(k)];
        list.clear();
        // Blocks come out in ascending cell order, and the octree items below are positions in
        // this list.
        for (auto& [cell, block] : grid.blocks) list.push_back(std::move(block));
        octree<float>& tree = octrees[size_t(k)];
        // Assigning a new root frees the tree of any earlier load.
        tree.root = std::make_unique<octree_node<float>>(nullptr, boxes[size_t(k)]);
        // A block whose box crosses a dividing plane stays at a higher node.
        for (size_t j = 0; j < list.size(); ++j) octree_insert_box(tree, int32_t(j), list[j].box);
        largest = std::max(largest, list.size());
    }
    return largest;
}

int load_sdss_galaxies(FILE* file) {
    return load_catalogue(file, galaxy_color_class, sdss_blocks, sdss_octrees, sdss_count);
}

int load_sdss_qsos(FILE* file) {
    return load_catalogue(file, qso_color_class, qso_blocks, qso_octrees, qso_count);
}

void load_sdss_galaxies(const directory_slot& data) {
    // A data set may leave the surveys out.
    if (const unique_file file = open_if_present(make_path(data, "SDSS_GAL.dat"), BINARY_CATALOGUE_FILE,
                                                 "the distant galaxies are not shown"))
        load_sdss_galaxies(file.get());
}

int load_sdss_qsos(const directory_slot& data) {
    const unique_file file =
        open_if_present(make_path(data, "SDSS_QSO.dat"), BINARY_CATALOGUE_FILE, "the quasars are not shown");
    // An absent file returns 0 and leaves the quasar globals unchanged.
    return file ? load_sdss_qsos(file.get()) : 0;
}
