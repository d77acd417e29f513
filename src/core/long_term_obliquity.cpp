#include "core/long_term_obliquity.h"

#include <cmath>

#include "core/matrix3.h"

namespace {

struct obliquity_term {
    double frequency;  // arcseconds per year
    double amplitude;  // degrees
    double phase;      // degrees
};

// The printed rows 1, 2, 3 and 23; rows 4 to 22 were found in no public source.
constexpr obliquity_term OBLIQUITY_TERMS[] = {
    {31.626665, 0.582412, 86.645},
    {32.713667, 0.242559, 120.859},
    {24.124241, 0.163685, -35.947},
    {44.693687, 0.014725, 124.744},
};

}  // namespace

double long_term_obliquity(double t) {
    double sum = 23.2545;
    for (const obliquity_term& k : OBLIQUITY_TERMS)
        sum += k.amplitude * std::cos(((k.frequency - 1.3526564e-8 * t) * t / 3600 + k.phase) * DEG_TO_RAD);
    return sum;
}
