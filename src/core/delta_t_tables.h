#pragma once
// The Delta T tables, generated into delta_t_tables.cpp by tools/make_delta_t_tables.py.

struct delta_t_sample {
    double time;    // MJD in the observed table, decimal year in the prediction table
    float delta_t;  // seconds
};

// One cubic of the spline: Delta T = a0 + a1 u + a2 u^2 + a3 u^3, u = (y - start)/(end - start).
struct delta_t_spline_row {
    double start_year, end_year;
    double a0, a1, a2, a3;
};

// One long-term expression: Delta T = sum c[k] x^k with x = (y - y0)/scale, for start <= y < end.
struct delta_t_polynomial_range {
    double start_year, end_year;
    double y0, scale;
    int count;
    double c[8];
};

extern const delta_t_sample DELTA_T_OBSERVED[400];
extern const delta_t_sample DELTA_T_PREDICTED[50];
extern const delta_t_spline_row DELTA_T_SPLINE[58];
extern const delta_t_polynomial_range DELTA_T_POLYNOMIALS[15];
