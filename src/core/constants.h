#pragma once
// Length units, galactic reference directions, single-source scale constants, the J2000 obliquities
// of the models and the fixed frame matrices. The scene measures lengths in parsecs on the J2000
// ecliptic axes. Every float is the double expression rounded once, except the kilometre reciprocals
// (1.0f over the rounded float).
#include "core/matrix3.h"
#include "core/time_span.h"

inline constexpr double SPEED_OF_LIGHT_M_PER_S = 299792458.0;
inline constexpr double AU_IN_M = SPEED_OF_LIGHT_M_PER_S * 499.0047838061;  // light time of one AU
inline constexpr double LY_IN_M = SPEED_OF_LIGHT_M_PER_S * SECONDS_PER_DAY * DAYS_PER_JULIAN_YEAR;
inline constexpr double ARCSEC_IN_RAD = 4.848136811076368e-6;  // stored, not pi / 648000
inline constexpr double PC_IN_M = AU_IN_M / ARCSEC_IN_RAD;
inline constexpr double M_TO_PC = 1.0 / PC_IN_M;
inline constexpr float AU_IN_KM = float(AU_IN_M * 0.001);
inline constexpr float KM_TO_AU = 1.0f / AU_IN_KM;
inline constexpr float LY_IN_KM = float(LY_IN_M * 0.001);
inline constexpr float KM_TO_LY = 1.0f / LY_IN_KM;
inline constexpr float PC_IN_KM = float(PC_IN_M * 0.001);
inline constexpr float KM_TO_PC = 1.0f / PC_IN_KM;
// Unrounded, where a float would lose digits (the scale presets).
inline constexpr double KM_IN_PC_EXACT = 1000.0 / PC_IN_M;
inline constexpr double AU_IN_PC_EXACT = AU_IN_M / PC_IN_M;
inline constexpr double LY_IN_PC_EXACT = LY_IN_M / PC_IN_M;
inline constexpr float AU_IN_PC = float(AU_IN_PC_EXACT);
inline constexpr float PC_IN_AU = float(PC_IN_M / AU_IN_M);
inline constexpr float PC_IN_LY = float(PC_IN_M / LY_IN_M);
inline constexpr float LY_IN_PC = float(LY_IN_PC_EXACT);

// J2000 directions of the galactic centre and north pole, from their sexagesimal values in float.
inline constexpr float GALACTIC_CENTER_RA_DEG =
    (17.0f * 15.0f + 45.0f * 0.25f) + float(37.224 * 15.0 / 3600.0);
inline constexpr float GALACTIC_CENTER_DEC_DEG = (-28.0f - 56.0f * 0.016666668f) - float(10.23 / 3600.0);
inline constexpr float GALACTIC_POLE_RA_DEG = (12.0f * 15.0f + 51.0f * 0.25f) + float(26.282 * 15.0 / 3600.0);
inline constexpr float GALACTIC_POLE_DEC_DEG = (27.0f + 7.0f * 0.016666668f) + float(42.01 / 3600.0);

inline constexpr float CMB_RADIUS = float(double(LY_IN_PC) * 13.8e9);  // 13.8 billion light years

inline constexpr float OORT_RADIUS_INNER = 2000.0f * AU_IN_PC;
inline constexpr float OORT_RADIUS_OUTER = 20000.0f * AU_IN_PC;
inline constexpr float OORT_RADIUS_LIMIT = 200000.0f * AU_IN_PC;
inline constexpr float oort_object_size = OORT_RADIUS_OUTER;
inline constexpr double SGR_A_LENS_SCALE = double(AU_IN_PC) * 0.08;
inline constexpr double SGR_A_OBJECT_SIZE = 6 * SGR_A_LENS_SCALE;

// The Moon's mass over the Earth-Moon system's: the barycentre lies this share of the way to the Moon.
inline constexpr double MOON_MASS_FRACTION = 0.012150584133256915;

// J2000 mean obliquities, one per model that uses it; they differ in the last arcsecond digits and
// are not interchangeable.
// IAU 1976 (84381.448"): the rotation models and the ephemeris frame.
inline constexpr double OBLIQUITY_J2000_IAU1976 = 0.40909280422232897;
// Simon et al. (1994) (84381.412"): the lunar series' ecliptic.
inline constexpr double OBLIQUITY_J2000_SIMON1994 = 0.40909262968940374;
// IAU 2006 (P03), in arcseconds, as its precession polynomials take it.
inline constexpr double OBLIQUITY_J2000_IAU2006_ARCSEC = 84381.406;
// The rounded value, in degrees, of the scene's fixed ecliptic-equator matrices below.
inline constexpr double ECLIPTIC_OBLIQUITY_DEG = 23.43929;

// Built once before main from the constants above.
extern const matrix3<double> MAT_ECL_TO_EQ;
extern const matrix3<double> MAT_EQ_TO_ECL;
extern const matrix3<double> MAT_GAL_TO_EQ;
extern const matrix3<double> MAT_EQ_TO_GAL;
extern const matrix3<double> MAT_GAL_TO_ECL;
extern const matrix3<double> MAT_ECL_TO_GAL;
