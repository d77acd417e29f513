#pragma once
// The Sun's mirror glint on the Earth's oceans: eye rays over the view and rings about the glint
// point meet the Earth, each hit gets a softened Blinn-Phong intensity, and the hits are triangulated
// on the screen and drawn through the caller's mask texture. Shares the shadow-point list and samples
// of the eclipse shadows, on the main thread.
#include "core/matrix3.h"
#include "core/vector.h"

struct kvl_draw_struct;

// The exponent in use: a "Shininess" that is not positive and finite takes the default 60.
float glint_shininess(float setting);
// The cosine of the light's incidence below which the highlight is softened: sin(acos(0.5^(1/k)) / 2).
double glint_threshold(double k);
// Intensity at unit normal N under unit light direction n seen along unit V (point to eye); negative
// for a sample to reject (the night side, or below 0.001).
double glint_intensity(const vector3<double>& N, const vector3<double>& n, const vector3<double>& V, double k,
                       double t0);
// A triangle's u coordinates across the map's seam: the ones below 0.1 get 1 added when another is
// above 0.9.
void fix_texture_seam(float u[3]);

// The glint's geometry in eye coordinates (eye at the origin, looking along -z).
struct glint_view {
    vector3<double> centre;  // of the Earth
    double radius = 0;
    vector3<double> to_sun;  // unit
    matrix3<double> eye_to_body;
    float left = 0, right = 0, bottom = 0, top = 0, near = 1;  // the projection's frustum
    float screen_z = 1;
    float shininess = 60;
};
// Fills the shadow-point list and samples; the number of samples (0 for an Earth under 0.005 rad in
// radius or around the eye).
int sample_earth_glint(const glint_view& view);

// The sampled glint triangulated on the screen and drawn at the hits, through the bound texture, in
// colour x intensity; the model-view is set to the identity while it draws.
void draw_glint_mesh(const glint_view& view, const float color[3]);
// The glint over the Earth (planet index 2) with the current model-view its frame; `color` linear RGB.
void draw_earth_glint(const kvl_draw_struct& context, int planet, const float color[3]);
