#pragma once
// The two point catalogues beyond the nearby galaxies, distant galaxies ("SDSS_GAL.dat") and quasars
// ("SDSS_QSO.dat"): each split into five colour classes, each class sorted into a grid of point
// blocks with an octree over the blocks, so that a frame submits only the blocks in view. Built once
// at start-up on the main thread, then only read.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/vector.h"
#include "deepsky/point_trees.h"
#include "formats/paths.h"

inline constexpr int POINT_CLOUD_CLASSES = 5;
inline constexpr int POINT_CLOUD_DIVISIONS = 16;
inline constexpr int POINT_RECORD_BYTES = 16;

using point_class_blocks = std::array<std::vector<point_block>, POINT_CLOUD_CLASSES>;
using point_class_octrees = std::array<octree<float>, POINT_CLOUD_CLASSES>;

extern point_class_blocks sdss_blocks, qso_blocks;
extern point_class_octrees sdss_octrees, qso_octrees;
extern int32_t sdss_count, qso_count;
// The octree traversal's output, shared by both catalogues and every class; its capacity is the
// largest block count of any class, so drawing allocates nothing.
extern std::vector<int32_t> visible_blocks;

// The colour class (0..4) of a record's colour value.
int galaxy_color_class(float c);
int qso_color_class(float c);

struct cloud_point {
    int color_class = 0;
    vector3<float> position;
};

// Every whole record of the file in order, through the class rule. A record with a value that is
// not finite, and a last partial record, are refused.
std::vector<cloud_point> read_point_records(FILE* file, int (*color_class)(float));
// The blocks and octrees of the five classes; returns the largest block count of a class.
size_t build_point_classes(const std::vector<cloud_point>& points, point_class_blocks& blocks,
                           point_class_octrees& octrees);

int load_sdss_galaxies(FILE* file);
int load_sdss_qsos(FILE* file);
void load_sdss_galaxies(const directory_slot& data);
int load_sdss_qsos(const directory_slot& data);
