#pragma once
// Constellation illustrations: outline drawings read from "cnst_illust.dat", each record flat shapes
// (polylines, NURBS curves, circles, ellipses) on a plane with the rotation that places the plane on
// the sky, sampled once into unit directions of the scene frame. Drawn with the constellation
// collections, fading in the space view like the figures whatever the collection's fade flag.
//
// The file is outside input: a record that breaks a limit (name length outside 1..63, more than 2,000
// points, more than 1,000 knots or control points, fewer knots than the order, a negative count, an
// ellipse axis of 0, a short read) ends the reading; the records before it are kept.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/vector.h"
#include "formats/color_table.h"
#include "formats/paths.h"
#include "gfx/kvl_draw_struct.h"

using illustration_polylines = std::vector<std::vector<vector3<float>>>;
// "CNST_" + the record's name -> its polylines; a later record of a name replaces the earlier one.
extern std::unordered_map<std::string, illustration_polylines> illustration_map;

inline constexpr int ILLUST_MAX_NAME = 63;
inline constexpr int ILLUST_MAX_POINTS = 2000;
inline constexpr int ILLUST_MAX_KNOTS = 1000;
inline constexpr int ILLUST_NURBS_STEPS = 5;  // samples per control-point interval

// One record stored; false at the end of the file or at a record that breaks a limit.
bool read_constellation_illustrations(FILE* file);

// The space-view radius and opacity of an illustration, or the planetarium's; opacity 0 or less
// draws nothing.
struct illustration_view {
    float radius = 1;
    float opacity = 1;
};
illustration_view illustration_view_of(const kvl_draw_struct& context);
void load_constellation_illustrations(const directory_slot& data);
// Sky guides: the outline polylines of a constellation illustration; nothing when the name is missing.
// `pass_through` points to the line width (a float; null for 1).
void draw_constellation_illustration_outline(const kvl_draw_struct& context, const std::string& outline_name,
                                             const RGBAf& color, const void* pass_through);
// Space and planetarium views: the illustrations, when their switch is on.
void draw_constellation_illustrations(const kvl_draw_struct& context);
