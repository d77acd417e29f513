#pragma once
// Per-vertex tangents of a parsed model, for normal mapping.
#include "gfx/model_mesh.h"

// Each face gives one direction from its first three corners (the direction in which the texture's
// t coordinate grows, or failing that one derived from s, or failing that the first edge); every
// vertex gets the sum over its faces made perpendicular to its normal, unit length. A vertex with no
// defined direction (no face, no normal, degenerate faces) gets a zero tangent.
void compute_model_tangents(model_mesh& mesh);
