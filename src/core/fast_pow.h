#pragma once
// v^x for brightness curves, from two tables: the power of the float's exponent field times the
// power of its leading ten mantissa bits (relative error of order x / 1024).
#include <vector>

struct fast_pow {
    std::vector<float> exponent_table;  // 256 entries: 2^((i - 127) x)
    std::vector<float> mantissa_table;  // 1024 entries: (1 + j / 1024)^x

    fast_pow() = default;
    explicit fast_pow(float x);

    // 0 for a negative v (or -0, NaN with the sign bit) and when the tables are missing.
    float operator()(float v) const;
};
