/*
 * The one shared instance, with every value starting at 1.
 */
#include "guides/view_pixel_scale.h"

pixel_scale view_pixel_scale;
