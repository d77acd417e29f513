#pragma once
// Long-term obliquity of the ecliptic, degrees, for t in years: 23.2545 plus a sum of cosines whose
// frequencies drift with t. Only the first three rows and the last of its 23-row table are published.
double long_term_obliquity(double t);
