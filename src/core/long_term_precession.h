#pragma once
// Long-term precession of Vondrak, Capitaine and Wallace (2011, 2012): the equator pole X, Y and a
// long-term CIO locator s, valid within 200 000 years of J2000; a date outside is clamped to that span.
// JD(TT) in, finite (the scene's time refuses others, current_time.h); radians out.
#include "core/cio_matrix.h"

// Sum over i < n of C_i cos(2 pi t / P_i) + S_i sin(2 pi t / P_i), pairs holding (C_i, S_i); 0 for n <= 0.
double periodic_series_sum(double t, int n, const double (*pairs)[2], const double* periods);

cio_xys ltp_xys(double jd_tt);
matrix3<double> long_term_precession_matrix(double jd_tt);
