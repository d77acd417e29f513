#pragma once
// The globular clusters: the catalogue read into their records (core/globular_cluster_records.h), the
// 500 shared glow offsets, the member model of the one cluster that has it, and the fades of their
// drawing. Loaded and drawn on the main thread.
#include <cstdio>
#include <string>
#include <vector>

#include "core/globular_cluster_records.h"
#include "core/vector.h"
#include "formats/paths.h"

inline constexpr int CLUSTER_GLOW_POINTS = 500;
inline constexpr int CLUSTER_CLASSES = 5;

struct cluster_model_star {
    float temperature = 0;
    int temp_class = 0;
    float max_component = 0;
    float sprite_size = 1;
    vector3<float> offset;
};

extern std::vector<vector3<float>> cluster_member_offsets;
// Lists 0 .. 4 by colour class, list 5 the bright stars.
extern std::vector<cluster_model_star> cluster_model_stars[CLUSTER_CLASSES + 1];
extern float cluster_class_colors[CLUSTER_CLASSES][3];

// One record's values into a cluster; false when there are not nine or a number does not convert.
bool globular_cluster_from_values(const std::string& key, const std::vector<std::string>& values,
                                  globular_cluster& cluster);
// Reads the member model scaled by `radius`; false, with the lists empty, for a file without a count.
// The count is bounded by the records the file holds.
bool read_gc_model(FILE* file, float radius);
// The list a member star goes to: 5 for the bright ones, else its colour class; -1 for none.
int cluster_star_list(float glow_size, float b_v);
// The member model's opacity at view scale s, from the cluster fade a; 0 outside 4 .. 30000.
float cluster_model_alpha(float a, double s);
// Every n-th star is drawn; alpha rises by the skipped stars' share until it reaches 0.03.
struct cluster_thinning {
    int step = 1;
    float alpha = 0;
};
cluster_thinning thin_cluster_model(float alpha, float a);
// The glow's fade at view scale s (1 for the target).
float cluster_glow_fade(double s, bool target);
// The dust transmittance of red, green and blue at optical depth tau.
void cluster_dust_transmittance(float tau, float out[3]);

void load_globular_clusters(const directory_slot& data);
void generate_cluster_star_offsets();
void load_gc_model(const directory_slot& data);
void rebuild_globular_cluster_name_labels();
