#pragma once
// How bright the Hapke-shaded bodies of the space view are drawn: the surface law of the shaders
// (gfx/shaders/hapke.h) evaluated here too, so that a body seen at any phase is exposed for its
// brightest point, as a camera framing it would be. A full Moon in its opposition surge is then
// not blown out and a thin crescent not lost in the dark.
#include "surface/planet_shading.h"

// The shaders' reflectance of a surface element lit at incidence cosine mu0, seen at emission cosine
// mu, with phase cosine cos_g, times the shaders' brightness factor; 0 where it is unlit or unseen.
double hapke_brightness(const hapke_uniform_values& v, double mu0, double mu, double cos_g);
// The level of the lit sphere seen from afar at phase cosine cos_g that `share` of its lit disc lies
// below; 0 when nothing lit is seen.
double hapke_disc_level(const hapke_row& row, double cos_g, double share);
// The factor on the reflectance that brings the level of the brightest twentieth of the lit disc, or
// of its brighter half where that asks for more, to what the quarter phase shows unscaled (held
// within 1/4 and 4); main thread only.
double hapke_exposure(const hapke_row& row, double cos_g);
// The factor that brings the brightest twentieth of the lit disc to 1, so that the texture's white
// there reaches full brightness and everything darker keeps its own level; main thread only.
double hapke_white_exposure(const hapke_row& row, double cos_g);
