#pragma once
// The daylight and twilight sky over an observer on the Earth: a dome of 31 x 31 directions coloured
// by single scattering (dimmed where the Moon covers the Sun), drawn translucent so that the stars
// show through a dark sky. Main thread.
#include <array>

#include "core/matrix3.h"
#include "core/vector.h"

struct kvl_draw_struct;

inline constexpr int SKY_MESH = 31;

// One frame's sky: radii, scale height and density magnified for the planetarium, positions in
// metres from the Earth's centre, unit directions in one frame.
struct sky_params {
    double R = 0, Ra = 0, N = 0, H = 0, I = 0, k = 1;
    bool second_term = false;  // the multiple-scattering mode
    vector3<double> observer, sun;
};

// Nothing is drawn once the Sun is deeper than twice the horizon's dip from the top of the air.
bool sky_below_night_cutoff(const sky_params& p);
// The hemisphere mesh's unit direction of row a (zenith distance) and column b (azimuth).
vector3<double> hemisphere_direction(int a, int b);
// The full view angle (degrees) of a frustum of tangent extents w, h at a view angle (degrees).
double full_view_angle(double view_angle, double w, double h);
// Linear colour toward d with the Sun dimmed to `uncovered` (1 - covered fraction); in the
// multiple-scattering mode a twentyfifth of the second-order light ignores the eclipse.
vector3<float> sky_linear_color(const sky_params& p, const vector3<double>& d, double uncovered);
// The Sun's direction in the observer's local frame (x, y horizontal, z the zenith); false without
// the Earth's air under the observer.
bool sky_sun_direction(const kvl_draw_struct& draw, vector3<double>& sun);
// A narrower view than 90 degrees (not a dome master) takes the frustum mesh.
bool sky_uses_frustum_mesh(const kvl_draw_struct& draw);
// The local direction of the frustum ray through (x, y) in tangent units: where it leaves the sky
// sphere (centre and radius in eye space, `eye_to_local` the dome's rotation back), lifted to the
// horizon when below it; the zenith when the ray misses the sphere.
vector3<double> sky_frustum_direction(const matrix3<double>& eye_to_local, const vector3<double>& centre,
                                      double radius, double x, double y);
// sRGB colour and opacity: the more light, the less the stars show.
std::array<float, 4> sky_display_color(const vector3<float>& linear);
// Planetarium sky: the atmosphere's colour over the scene for an observer on the Earth.
void draw_sky_from_ground(const kvl_draw_struct& draw, double radius);
// What the dome's colour toward any direction shares within one frame: the air, the site's frame and
// the Moon's shadow, worked out once for every body seen on the sky.
struct dome_sky_frame {
    bool drawn = false;  // no dome without the Earth's air, with the atmosphere off or in the night
    sky_params p;
    matrix3<double> frame;  // local (x south, y east, z the zenith) to scene axes
    vector3<double> camera;
    bool eclipse = false;
    vector3<double> moon;
    double moon_radius = 0;
};
dome_sky_frame dome_sky_of(const kvl_draw_struct& draw);
// The linear colour the dome draws toward a direction (scene axes): eclipse shading and the
// second-order light as the dome has them, a direction below the horizon taken at the horizon.
// Black and false where no dome is drawn (no Earth's air under the observer, the atmosphere off, the
// Sun below the night cut-off), so that what lies on the sky is dimmed by the sky it is seen on.
bool planetarium_sky_color(const dome_sky_frame& sky, const vector3<double>& direction, float rgb[3]);
bool planetarium_sky_color(const kvl_draw_struct& draw, const vector3<double>& direction, float rgb[3]);
// The single-scattering colour toward u at an intensity, plus the second-order light times `second`
// in the multiple-scattering mode; for the bodies' own sky in front of their discs.
bool planetarium_scattered_light(const kvl_draw_struct& draw, const vector3<double>& u, float intensity,
                                 float second, float rgb[3]);
