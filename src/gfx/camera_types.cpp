/*
 * Builds an off-axis viewing frustum from a physical screen's size and distance, scaled onto the
 * near plane.
 */
#include "gfx/camera_types.h"

frustum frustum::from_screen(float screen, float other, float distance, float n, float f, float eye_shift) {
    const float ratio = screen > 0 && other > 0 ? other / screen : 1;
    float half_width = screen / 2, half_height = screen / 2;
    if (ratio >= 1)
        half_height = ratio * screen / 2;
    else
        half_width = screen / (2 * ratio);
    // Screen 2, other 3, distance 10, near 1, no shift: ratio 1.5, c 0.1, left/right ±0.1,
    // bottom/top ±0.15.
    const float c = n / distance;
    return {
        (-half_width - eye_shift) * c, (half_width - eye_shift) * c, -half_height * c, half_height * c, n, f};
}
