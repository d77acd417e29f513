/*
 * Builds the precession matrix from three angles, each a polynomial in Julian centuries of TT and
 * evaluated in arcseconds, then multiplied into rotations. A x B applies B first, so R1(eps0) acts
 * first.
 */
#include "core/precession_iau2006.h"

#include "core/angle_units.h"
#include "core/constants.h"
#include "core/frame_rotations.h"
#include "core/time_span.h"

// Capitaine, Wallace & Chapront (2003) angles; the matrix R3(chi_A) R1(-omega_A) R3(-psi_A) R1(eps0).
matrix3<double> precession_matrix_iau2006(double jd_tt) {
    // At t = 0, psi and chi vanish and omega equals eps0, so R1(-eps0) R1(eps0) leaves the
    // identity.
    const double t = julian_centuries(jd_tt);
    const double eps0 = OBLIQUITY_J2000_IAU2006_ARCSEC;
    const double psi =
        t * (5038.481507 + t * (-1.0790069 + t * (-0.00114045 + t * (0.000132851 + t * -0.0000000951))));
    const double omega =
        eps0 + t * (-0.025754 + t * (0.0512623 + t * (-0.00772503 + t * (-0.000000467 + t * 0.0000003337))));
    const double chi =
        t * (10.556403 + t * (-2.3814292 + t * (-0.00121197 + t * (0.000170663 + t * -0.000000056))));
    return frame_r3(chi * RAD_PER_ARCSEC) * frame_r1(-omega * RAD_PER_ARCSEC) *
           frame_r3(-psi * RAD_PER_ARCSEC) * frame_r1(eps0 * RAD_PER_ARCSEC);
}
