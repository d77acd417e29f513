#pragma once
// Planar Delaunay triangulation of x-sorted points, emitting each triangle as soon as no later point
// can fall inside its circumcircle. Main thread only: the working set is shared between calls.
#include <cstdint>
#include <vector>

#include "core/vector.h"

struct dtTriangle {
    int32_t v[3];
    double cx, cy, r, r2;
    double xmax;  // right end of the circle, slightly widened
};

struct dtEdge {
    int32_t p1, p2;  // p1 = -1: shared by two removed triangles
};

// Triangulates points[0 .. n-1], sorted by ascending x; points[n .. n+2] are overwritten with the
// enclosing vertices, so the array must have room for them. Writes three indices per triangle, at
// most `capacity` triangles, all turning the same way, and returns how many it wrote. An exact
// duplicate of an earlier point takes no part (its triangles use the first); fewer than three
// distinct points, or all on one line, give none.
int delaunay_triangulate(int n, vector2<float>* points, int* triangles, int capacity);
