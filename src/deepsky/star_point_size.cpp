/*
 * Guards the brightness factor and the point-size lookup, so invalid input gives a factor of 1 or
 * a size of 0, never NaN or a negative value.
 */
#include "deepsky/star_point_size.h"

#include <cmath>

#include "deepsky/star_services.h"
#include "script/view_params.h"

double star_brightness_divisor() {
    const float f = star_brightness_factor;
    return f > 0 && std::isfinite(f) ? f : 1;
}

double star_point_size(double e) {
    if (!(e >= 0) || !std::isfinite(e)) return 0;
    const float p = star_point_size_of(float(e));
    return std::isfinite(p) && p > 0 ? p : 0;
}
