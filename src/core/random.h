#pragma once
// One program-wide generator: L'Ecuyer's combined congruential generator with a 32-entry
// Bays-Durham shuffle. Unguarded: callers stay on the main thread. Fixed seeds (5 for the Oort
// cloud, 1234 for the galaxy halo) make the start-up particle sets the same in every run.
#include <cstdint>

struct random_state {
    int32_t idum1 = 0;
    int32_t idum2 = 0;
    int32_t iy = 0;
    int32_t iv[32] = {};
    bool seeded = false;
    double rnmx = 0.99999988;  // 1 - 1.2e-7, the largest value returned
    bool gauss_cached = false;
    double gauss_value = 0;
};

extern random_state random_generator;

void rand_seed(int n);
void rand_seed_time();
double rand_uniform();  // in (0, 1)
double rand_gauss();    // mean 0, variance 1
double rand_exponential(double mean);
double rand_truncated_exponential(double a, double b);  // scale a, truncated to [0, b]
double rand_gamma_int(int n);
double rand_gamma(double a);
