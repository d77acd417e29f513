#pragma once
// A rational approximation of e^-u for u >= 0, cheaper than exp in the innermost loops of the
// galaxy model and the atmosphere; about 0.1 % off at u = 1.
inline double approx_exp_neg(double u) {
    const double q = 1 + u * (0.2507213 + u * (0.0292732 + u * 0.0038278));
    const double q2 = q * q;
    return 1 / (q2 * q2);
}
