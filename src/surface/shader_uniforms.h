#pragma once
// Setting the shading programs' uniforms by name, shared by the planet and ring shading.

#include "core/vector.h"

int uniform_location(unsigned program, const char* name);
void set_uniform3(unsigned program, const char* name, const vector3<double>& v);
void set_uniform3(unsigned program, const char* name, const vector3<float>& v);
// "MVP" from the fixed-function projection and model-view matrices, which the programs replace.
void set_mvp_uniform(unsigned program);
