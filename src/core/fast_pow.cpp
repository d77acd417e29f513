/*
 * Splits v into its exponent and mantissa through its bit pattern and multiplies their tabulated
 * powers.
 */
#include "core/fast_pow.h"

#include <bit>
#include <cmath>
#include <cstdint>

fast_pow::fast_pow(float x) : exponent_table(256), mantissa_table(1024) {
    for (int i = 0; i < 256; ++i) exponent_table[i] = std::pow(2.0f, float(i - 127) * x);
    for (int j = 0; j < 1024; ++j) mantissa_table[j] = std::pow(1.0f + float(j) / 1024.0f, x);
}

float fast_pow::operator()(float v) const {
    if (exponent_table.size() != 256 || mantissa_table.size() != 1024) return 0;
    const uint32_t b = std::bit_cast<uint32_t>(v);
    if (b >> 31) return 0;
    // With the sign bit clear, b >> 23 is the exponent field; v = 1 selects entry 127, which is
    // 2^0.
    return exponent_table[b >> 23] * mantissa_table[(b >> 13) & 0x3ff];
}
