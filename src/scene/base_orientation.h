#pragma once
// The base orientation of the view: a unit quaternion read at start-up from "base.cfg" in the
// current directory and posted as COMMAND_BASE_ORIENTATION, so that the display machines receive it too.
// Afterwards only COMMAND_BASE_ORIENTATION changes it, under the scene lock.
#include <cstdio>

#include "core/quaternion.h"
#include "scene/camera_orientations.h"

constexpr char base_cfg_name[] = "base.cfg";

// The file's four numbers, w x y z between blanks, normalised into base_orientation. False, and the
// value kept, when the file holds anything else or their norm is 0 or not finite.
bool read_base_cfg(FILE* file);
// `q` becomes the base orientation and is archived as COMMAND_BASE_ORIENTATION (storing it is the command's
// whole effect here, so it is not executed); then the selection flags are brought up to date.
void post_base_orientation(const quaternion<double>& q);
// The identity, replaced by "base.cfg" when it opens and reads, then posted.
void read_and_post_base_orientation();
