// The five families of figures built from asterisms: constellation figures, boundaries, asterisms,
// and the names of constellations and asterisms. Each tests its display switch and picks its
// collection by the select switch of the view's main mode.
#include "guides/sky_figures.h"

#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "guides/collection_labels.h"
#include "guides/sky_lines.h"
#include "script/switches.h"

namespace {

// The constellation figures and their names share this pair of collections; the boundaries use a
// pair of their own, picked by the same select switches.
const char* constellation_collection(const kvl_draw_struct& context) {
    return family_collection(context, SWITCH_CONSTELLATION_SELECT_SPACE, SWITCH_CONSTELLATION_SELECT_PLNT,
                             "ASTR_CNST_SELECT", "ASTR_CNST_ALL");
}

// Shared by the asterism lines and the asterism names, so selecting asterisms selects the
// collection for their names as well.
const char* asterism_collection_name(const kvl_draw_struct& context) {
    return family_collection(context, SWITCH_ASTERISM_SELECT_SPACE, SWITCH_ASTERISM_SELECT_PLNT,
                             "ASTR_ASTERISM_SELECT", "ASTR_ASTERISM_ALL");
}

}  // namespace

void draw_constellation_lines(const kvl_draw_struct& context) {
    if (!is_switch_on(SWITCH_CONSTELLATION_LINE)) return;
    // A fade of 1 here; in the space view draw_asterism still applies the distance fade to any
    // collection whose fade_space_mode is set.
    draw_asterism(context, constellation_collection(context), 1,
                  global_settings.color.constellation_line_width);
}

void draw_constellation_boundaries(const kvl_draw_struct& context) {
    if (!is_switch_on(SWITCH_CONSTELLATION_BOUNDARY)) return;
    const char* collection =
        family_collection(context, SWITCH_CONSTELLATION_SELECT_SPACE, SWITCH_CONSTELLATION_SELECT_PLNT,
                          "ASTR_CNST_BND_SELECT", "ASTR_CNST_BND_ALL");
    // The boundary width comes from its own setting, which draw_asterism multiplies by each
    // member's line width.
    draw_asterism(context, collection, 1, global_settings.color.constellation_boundary_width);
}

void draw_asterisms(const kvl_draw_struct& context) {
    if (!is_switch_on(SWITCH_ASTERISM_DISP)) return;
    draw_asterism(context, asterism_collection_name(context), 1, global_settings.color.asterism_line_width);
}

void draw_constellation_names(const kvl_draw_struct& context) {
    if (!is_switch_on(SWITCH_CONSTELLATION_NAME)) return;
    // The names are drawn from the same collection as the figures.
    draw_selection_labels(context, constellation_collection(context), "ConstellationName");
}

void draw_asterism_names(const kvl_draw_struct& context) {
    if (!is_switch_on(SWITCH_ASTERISM_NAME)) return;
    draw_selection_labels(context, asterism_collection_name(context), "AsterismName");
}
