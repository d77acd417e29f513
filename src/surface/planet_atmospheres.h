#pragma once
// The atmosphere records of the bodies and what light loses on its way through them.
#include <map>

#include "core/vector.h"
#include "surface/atmospheric_scattering.h"

// A body's atmosphere: radius and scale height in km, density at the ground.
struct atmosphere_record {
    double radius_km = 0;
    double scale_height_km = 0;
    double density = 0;
};

// Planet index to its atmosphere: the Earth (2) and Mars (3).
extern std::map<int, atmosphere> planet_atmospheres;
void set_planet_atmosphere(int planet, const atmosphere& a);

void init_planet_atmospheres();
// Whether body `index` has an atmosphere record.
bool has_atmosphere(int index);
// The light left of the Sun's after the path through the atmosphere to a point of the body.
vector3<float> calc_attenuation_to_point(const vector3<double>& camera, const vector3<double>& body,
                                         const vector3<double>& sun, double radius_m, double scale_height_m,
                                         double density, int samples);
// The atmosphere record of a body, and the extinction along a line of sight through it.
bool get_body_atmosphere(int body, atmosphere_record& out);
vector3<float> calc_path_extinction(const vector3<double>& observer_m, const vector3<double>& u,
                                    const atmosphere_record& atmosphere, int steps, float factor);
