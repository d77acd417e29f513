#pragma once
// The Milky Way seen from inside: its sky mesh, its draw-list entry and the work of its ray march.
struct kvl_draw_struct;
struct kvl_object;
struct thread_pool_work;

// The sky mesh of the galaxy seen from inside, freed.
void free_galaxy_sky_mesh();
// The Milky Way seen from inside is drawn at most once per view: its flag is cleared at the start of
// the view.
void clear_milky_way_drawn_flag();
// The thread-pool work the galaxy ray march runs on (none: on the caller).
void set_galaxy_work(thread_pool_work* work);
void draw_milky_way_inside(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
