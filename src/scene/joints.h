#pragma once
// What the rest of the system calls of the scene model (frame state, scale, navigation, locations).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"

// Drawers of the draw-list entries (bodies, stars, deep sky): each
// gets the view, the entry's scene-object index, the entry and the state-reset flag.
struct kvl_draw_struct;
struct kvl_object;
void draw_satellite_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_small_object(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_small_object_point(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_oort_cloud(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_star(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_s_star(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_black_hole_lensing(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_globular_cluster(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_keso_objects(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_milky_way_inside(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_galaxy_image(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_galaxy_point(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
// Picking: the object of the information window; -1 for none.
int picked_object();
