#pragma once
// The planetarium view's visible stars: every star bright enough to show from the observer, placed
// on the sky sphere and kept when its sprite reaches beyond MidZ and into the view's side planes.
#include <vector>

#include "gfx/kvl_draw_struct.h"

// Star indices (of the star table, not scene-object indices) in star order; storage kept between
// frames.
extern std::vector<int> planetarium_visible_stars;

// Rebuilds the list and writes each listed star's direction, point size, brightness ratio and sky
// size (and its billboard axes when the view asks for them) into its record. The stars bright
// enough to show are found again only when the catalogue, the brightness settings or the
// observer's place (by more than 1e-7 pc) change.
void build_draw_list_planetarium(const kvl_draw_struct& draw);
