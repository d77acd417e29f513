#pragma once
// The fade ramps the draw lists, the labels and the orbit curves share.

float fade_in(double t);
float fade_out(double c);
// (x / g)^4 below g, else 1, with g the fade angle (7 degrees times FadeAngleFactor).
float angle_fade(double x);
