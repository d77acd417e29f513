#pragma once
// Rayleigh scattering in an exponential atmosphere (density N0 exp(-(r - R) / H)): the light scattered
// once toward an eye, the transmittance of a path, and the Sun's glint on the ocean. Pure and
// re-entrant: the shell's workers call them concurrently. Lengths in any one unit (callers use metres).
#include "core/vector.h"

inline constexpr double rayleigh_k = 4.674945719101154e-56;  // m^6

// Red, green, blue cross-sections (m^2): rayleigh_k / lambda^4.
extern const double scatter_sigma[3];     // 700, 546.1, 435.8 nm
extern const double extinction_sigma[3];  // 650, 546.1, 460 nm

struct atmosphere {
    double radius = 0;          // m
    double scale_height = 0;    // m
    double number_density = 0;  // m^-3 at the ground
    double thickness = 0;       // the shell seen from space ends this many scale heights up
    double intensity = 0;
};

// Single-scattered light reaching pos along dir (unit), sun the unit direction toward the Sun; n
// samples per segment (at least 2, else black). Black where the ray misses the air or lies in the
// planet's night-side shadow.
vector3<float> inline_calc_scattered_light_intensity(double R, double Ra, double N0, double H, double I,
                                                     const vector3<double>& pos, const vector3<double>& dir,
                                                     const vector3<double>& sun, int n);
vector3<float> calc_scattered_light(float R, float Ra, float N0, float H, float I, const vector3<float>& pos,
                                    const vector3<float>& dir, const vector3<float>& sun, int n);
// The integral over [t0, t1] of the ray, before the phase; k_c = sigma_c N0; Rp the shadow radius.
vector3<float> calc_ray(double Rp, double Ra, double H, const vector3<double>& pos,
                        const vector3<double>& dir, const vector3<double>& sun, double k0, double k1,
                        double k2, double t0, double t1, int n);
// Transmittance of the part of the segment from..to inside radius Ra; (1, 1, 1) outside or empty.
vector3<float> calc_atmosphere_attenuation(double R, double Ra, double H, const vector3<double>& from,
                                           const vector3<double>& to, double k0, double k1, double k2, int n);
// Transmittance from pos (at radius r0, also the density's reference) to the top along dir, times I.
vector3<float> calc_path_extinction(float r0, float Ra, float N0, float H, float I, const vector3<float>& pos,
                                    const vector3<float>& dir, int n);
// Fresnel reflectance of water for unpolarised light at incidence cosine cos_i.
float water_reflectance(float cos_i);
// Sunlight mirrored by the ocean of the planet at centre toward eye (positions in parsecs, R and H in
// metres, q the shell's thickness in scale heights); black with the eye at or inside the sphere.
vector3<float> calc_sun_glint(const vector3<double>& eye, const vector3<double>& centre,
                              const vector3<double>& sun, double R, double q, double H, double N0, double I,
                              int n);
