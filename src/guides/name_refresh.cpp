/*
 * Regenerates what derives from the selection and the localized names in a fixed order: selection
 * flags, star names and name labels, the subtitle objects, and last the minor-body orbits, torn
 * down and built anew.
 */
#include "guides/name_refresh.h"

#include "deepsky/globular_clusters.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/star_names.h"
#include "guides/subtitles.h"
#include "script/selection.h"
#include "solar/orbit_curves.h"
#include "solar/small_object_names.h"

void rebuild_lists_and_orbits() {
    update_selection_flags();
    update_star_name_strings();
    rebuild_small_object_name_labels();
    rebuild_globular_cluster_name_labels();
    rebuild_galaxy_name_labels();
    // The subtitles read the labels just made.
    refresh_subtitle_objects();
    remove_small_object_orbits();
    build_small_object_orbits();
}
