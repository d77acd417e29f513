#pragma once
// The deflection of light that passes the galactic-centre black hole, from a table of (impact
// parameter, deflection angle in radians) pairs sorted by impact parameter.
#include <utility>
#include <vector>

struct deflection_table {
    std::vector<std::pair<double, double>> rows;
    double min_x = 0, max_x = 0;  // the smallest and largest impact parameter, as the loader kept them
};

// 2 / x with no table and beyond its largest impact parameter, 0 below its smallest, else linear
// between the two rows around x (found by bisection). A table of one row gives that row's angle.
double lensing_profile(const deflection_table& table, double x);
