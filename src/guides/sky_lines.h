#pragma once
// Sky lines: the drawing of one asterism's line set, shared by the constellation figures and
// boundaries, the asterisms and (for the fade, the far sphere and the widths) the illustrations and
// grids. In the space view lines are strips whose far points are pulled onto a sphere around the
// eye, fading out from 400 AU of view scale and hidden once the target is 1000 AU from the Sun; in
// the planetarium view they are segments on a sphere of radius 1.001 with the ground test.
#include <functional>
#include <string>
#include <vector>

#include "formats/color_table.h"
#include "gfx/kvl_draw_struct.h"
#include "guides/asterisms.h"

inline constexpr float PLANETARIUM_LINE_RADIUS = 1.001f;

bool is_space_view(const kvl_draw_struct& context);
// The radius (parsecs) of the sphere around the eye onto which far points are pulled.
float space_sphere_radius(double view_scale);
// The space-view opacity of sky figures: 1 up to 400 AU of view scale, 0 at 1000 AU, 0 while the
// target is beyond 1000 AU from the scene origin.
float space_fade(const kvl_draw_struct& context);
// GL width of `units` milliradians at the view's width factor.
float sky_line_width(const kvl_draw_struct& context, float units);
// Whether a segment between two directions (relative to the eye) lies wholly under the ground.
bool segment_under_ground(const kvl_draw_struct& context, const vector3<double>& a, const vector3<double>& b);

// The current position of a point: an object point takes its object's, false when no object has the
// key. Under the scene lock: the point keeps the index it found until the object table changes.
using point_resolver = std::function<bool(const kvl_space_point&, vector3<double>&)>;
bool resolve_space_point(const kvl_space_point& point, vector3<double>& position);

// What a line set emits, relative to the eye: strips (space view) or separate segments as pairs of
// vertices (planetarium view).
struct sky_line_geometry {
    std::vector<std::vector<vector3<double>>> strips;
    std::vector<vector3<double>> segments;
};
// Space view: a point that does not resolve is skipped, its neighbours joined.
void space_line_strips(const kvl_draw_struct& context, const kvl_space_lines& lines, float radius,
                       const point_resolver& resolve, sky_line_geometry& out);
// Planetarium view: a pair with an unresolved end is dropped, as is one wholly under the ground.
void planetarium_line_segments(const kvl_draw_struct& context, const kvl_space_lines& lines, float radius,
                               const point_resolver& resolve, sky_line_geometry& out);

// The opacity factor of a set in this view; 0 or less draws nothing.
float sky_line_opacity(const kvl_draw_struct& context, float fade, bool fade_in_space);
// The set in its own colour (the fallback when its key is empty or unknown), `line_width` units wide.
void draw_space_lines(const kvl_draw_struct& context, const kvl_space_lines& lines, float fade,
                      float line_width, const RGBAf& fallback, bool fade_in_space);

// Every member of the collection's key group drawn from its group, in the collection's colour where
// the member has none, `width_setting` times the member's own width.
void draw_asterism(const kvl_draw_struct& context, const std::string& collection, float fade,
                   float width_setting);
// The collection a family draws: `selected` while the select switch of the view's main mode is on,
// else `all`.
const char* family_collection(const kvl_draw_struct& context, int select_space_switch, int select_plnt_switch,
                              const char* selected, const char* all);
// Sky guides: the entry's line set drawn with draw_space_lines; nothing when it is missing.
// `pass_through` points to the fade (a float; null for 1), `flag` is the fade in the space view.
void draw_asterism_lines(const kvl_draw_struct& context, const std::string& collection,
                         const std::string& entry, const void* pass_through, float line_width,
                         const RGBAf& color, bool flag);
