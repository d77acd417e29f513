/*
 * Holds the globular cluster table and index-checked lookups into it.
 */
#include "core/globular_cluster_records.h"

std::vector<globular_cluster> globular_clusters;

vector3<float> globular_cluster_position(int cluster) {
    // A negative or too large index gives the origin here and a radius of 0 below.
    if (cluster < 0 || size_t(cluster) >= globular_clusters.size()) return {};
    return globular_clusters[size_t(cluster)].position;
}

double globular_cluster_radius(int cluster) {
    if (cluster < 0 || size_t(cluster) >= globular_clusters.size()) return 0;
    return globular_clusters[size_t(cluster)].radius;
}
