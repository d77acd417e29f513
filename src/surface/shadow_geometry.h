#pragma once
// The geometry shared by eclipse shading, the daylight sky and the ocean glint: an occulter's shadow
// cones, the covered part of a disc, and a sphere's mirror point. Positions and radii in one unit.
#include "core/vector.h"
#include "gfx/camera_types.h"

struct kvl_draw_struct;

struct shadow_cones {
    bool valid = false;
    vector3<double> axis, e1, e2;  // axis from the Sun toward the occulter
    vector3<double> umbra_apex, penumbra_apex;
    bool has_umbra = false;  // false when the occulter is at least the Sun's size: no apex
    double umbra_sin = 0, umbra_cos = 1;
    double penumbra_sin = 0, penumbra_cos = 1;
};

// Target T (radius R), occulter O (Ro), Sun S (Rs). Not valid when the occulter is not between the
// Sun and the target, touches the Sun, or its penumbra misses the target.
shadow_cones calc_shadow_cones(const vector3<double>& T, double R, const vector3<double>& O, double Ro,
                               const vector3<double>& S, double Rs);
// The fraction of a unit disc covered by a disc of radius a whose centre is b away.
double disc_overlap_fraction(double a, double b);
// The fraction of the Sun's disc hidden by the occulter, seen from P.
double shade_of_point(const vector3<double>& P, const vector3<double>& O, double Ro, const vector3<double>& S,
                      double Rs);
// The point of the sphere (C, R) where the mirror image of the light at L is seen from eye.
vector3<double> specular_point(const vector3<double>& eye, const vector3<double>& C, double R,
                               const vector3<double>& L);
// The frustum of the projection in use: the near one while the view draws with its near planes.
const frustum& current_frustum(const kvl_draw_struct& draw);
// Whether an occulter's penumbra reaches a target (positions in parsecs, radii in km).
bool penumbra_reaches_target(const vector3<double>& occulter, double occulter_radius,
                             const vector3<double>& source, double source_radius,
                             const vector3<double>& target, double target_radius);
