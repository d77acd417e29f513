#pragma once
// The globular clusters' catalogue records, which deepsky reads at start-up and draws, and by which
// the camera places and frames a cluster.
#include <string>
#include <vector>

#include "core/vector.h"

struct globular_cluster {
    std::string name;
    std::string catalogue;
    int number = 0;
    int object_index = -1;
    float ra = 0, dec = 0, distance = 0, extra1 = 0, radius = 0, b_v = 0, extra2 = 0;
    vector3<float> position;
    float color[3] = {1, 1, 1};
    int has_model = 0;
};

extern std::vector<globular_cluster> globular_clusters;

// Where cluster i stands, and its radius (parsecs, 0 for none).
vector3<float> globular_cluster_position(int cluster);
double globular_cluster_radius(int cluster);
