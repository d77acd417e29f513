#pragma once
// The two matrices that orient a rotating body.
#include "core/matrix3.h"

// pole: maps a vector to the body's equator frame; body: the same frame turned with the body.
struct orientation_matrices {
    matrix3<double> pole = matrix3<double>::identity();
    matrix3<double> body = matrix3<double>::identity();
};
