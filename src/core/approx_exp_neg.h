#pragma once
// exp(-x) by a rational approximation: the atmosphere integrals call it hundreds of times per ray,
// and it is good to a few parts in ten thousand over the densities and depths they meet.
inline double approx_exp_neg(double x) {
    const double q = 1 + x * (0.2507213 + x * (0.0292732 + x * 0.0038278));
    const double q2 = q * q;
    return 1 / (q2 * q2);
}
