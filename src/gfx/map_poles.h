#pragma once
// A body's map (equirectangular, the north pole along its first row) draws its rows ever shorter
// toward the poles: a map made from a coarser source there holds detail along a row that its
// columns, stretched, lay as spokes round the pole, and the pole shows as a star.
#include "gfx/image.h"

// Each row averaged along itself (round the body) over as many texels as two texels of the equator
// span at its latitude, where that is three or more: no finer along a latitude circle than across it.
void soften_map_poles(image& map);
