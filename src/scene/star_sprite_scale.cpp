/*
 * A shared float, zero until the draw list first sets it.
 */
#include "scene/star_sprite_scale.h"

float star_sprite_scale = 0;
