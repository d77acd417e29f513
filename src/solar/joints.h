#pragma once
// What the rest of the system calls of the solar-system bodies (loaders and textures).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <cstdio>
#include <string>
#include <vector>

#include "core/vector.h"
#include "formats/paths.h"

// Program start.
void rebuild_small_object_name_labels();
