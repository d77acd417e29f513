#pragma once
// The constellation figures, boundaries and names, and the asterisms and their names, each when its
// display switch is on.
struct kvl_draw_struct;

void draw_constellation_lines(const kvl_draw_struct& context);
void draw_constellation_boundaries(const kvl_draw_struct& context);
void draw_constellation_names(const kvl_draw_struct& context);
void draw_asterisms(const kvl_draw_struct& context);
void draw_asterism_names(const kvl_draw_struct& context);
