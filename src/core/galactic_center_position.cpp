/*
 * Turns the galactic point (8000, 0, 0) pc into the ecliptic frame, once.
 */
#include "core/galactic_center_position.h"

#include "core/constants.h"

vector3<double> galactic_center_position() {
    static const vector3<double> centre = MAT_GAL_TO_ECL * vector3<double>{8000, 0, 0};
    return centre;
}
