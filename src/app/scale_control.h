#pragma once
// Changes of the view scale that the commands and the input ask for, and the two scale thresholds
// at which the image pop-ups open (their state: scene/scale_commands.h). The scale itself belongs to
// the scene model.
#include "scene/scale_commands.h"

// The scale at once; a scale preset stays selected only while the scale moves by no more than 0.1 %.
void set_scale_exact(double scale);
// The set-scale command with the current scale times `factor`.
void scale_by(double factor);
// Mode TARGET set to `object` when the mode check accepts it; then the scale is widened to the
// distance from which the target is viewed whole, when that is larger.
void target_and_fit(int object);

// The first armed threshold that lies between the previous and the current scale (exactly one of
// them below it), else -1.
int threshold_crossed();
// An index outside the two does nothing.
void clear_threshold(int index);
