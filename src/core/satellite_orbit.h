#pragma once
// The orbit of a natural satellite about its planet: the lunar series for the Moon, else mean
// elements whose periapsis and node precess, referred to the ecliptic, a Laplace plane, the
// planet's equator or the ICRF equator. The satellite record of the bodies derives from this one.
#include "core/matrix3.h"
#include "core/vector.h"

enum satellite_orbit_frame : int {
    ORBIT_MOON = 0,
    ORBIT_ECLIPTIC = 1,
    ORBIT_LAPLACE = 2,
    ORBIT_EQUATORIAL = 3,
    ORBIT_ICRF = 4,
};

struct satellite_orbit {
    int planet_index = 0;  // body index of its planet (2: the Earth-Moon barycentre)
    int frame_type = ORBIT_MOON;
    double epoch = 0;  // JD
    double a = 0;      // km
    double e = 0;
    double periapsis = 0;         // argument of periapsis at the epoch, degrees
    double mean_anomaly = 0;      // at the epoch, degrees
    double inclination = 0;       // degrees
    double node = 0;              // longitude of the node at the epoch, degrees
    double mean_motion = 0;       // degrees per day
    double periapsis_period = 0;  // years of one turn of the periapsis; 0 for none
    double node_period = 0;       // years of one turn of the node; 0 for none
    double pole_ra = 0;           // pole of the reference plane, J2000 equatorial degrees
    double pole_dec = 0;
    matrix3<double> orbit_matrix = matrix3<double>::identity();  // orbit plane to scene axes
    double distance_scale = 1;
    vector3<double> current_position;  // scene units

    // Offset from the planet in scene units, turned by the stored orbit matrix.
    vector3<double> relative_position(double jd) const;
    // The orbit matrix at JD for the frame type.
    matrix3<double> orientation(double jd) const;
    // Scene position: the planet's position plus the offset (the Earth's share for the Moon).
    vector3<double> position(double jd) const;
    // position at the time the light seen from observer at JD left the satellite (five passes).
    vector3<double> apparent_position(double jd, const vector3<double>& observer) const;
};

// Satellite k of the table; the zero vector for an index the table does not hold.
vector3<double> satellite_apparent_position(int k, double jd, const vector3<double>& observer);
void set_satellite_position(int k, const vector3<double>& p);
// Every satellite in table order: its orbit matrix, then its position.
void update_satellites(double jd);
