#pragma once
// How far the target fills the view in the space view: 1 while it is small, falling as L / a when its
// apparent size a (GL units at the current scale) exceeds the object distance L, so that a drag or
// the stick turns the view slower the closer the target is.
float target_apparent_size_factor();
// The same for a radius in GL units.
float apparent_size_factor(double radius_gl, double object_distance);
