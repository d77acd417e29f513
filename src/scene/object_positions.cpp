/*
 * Finds a scene object's position in world axes by switching on its kind and reading that kind's
 * record or table in core. Labels and subtitles stand at another table entry, so position_of,
 * entry_position, label_position and subtitle_position call one another. The hop count rises by
 * one on each pass through entry_position, and a chain reaching MAX_HOPS gives the origin. The
 * three public entry points share position_of. get_object_position and object_view_point take the
 * scene lock themselves; object_position_under_lock relies on its caller holding it.
 */
#include "scene/object_positions.h"

#include <cmath>
#include <mutex>

#include "core/angle_units.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/globular_cluster_records.h"
#include "core/maser_source_records.h"
#include "core/nearby_galaxy_records.h"
#include "core/planet_positions.h"
#include "core/s_star_records.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/spacecraft_positions.h"
#include "core/star_records.h"
#include "formats/locks.h"
#include "gfx/label.h"
#include "scene/fixed_objects.h"
#include "scene/subtitle_objects.h"
#include "script/object_storage.h"
#include "script/object_table.h"

namespace {

// Labels name labels and subtitles name any entry: a chain that loops ends here at the origin.
constexpr int MAX_HOPS = 8;

// A satellite index with no record gives the origin.
vector3<double> satellite_position(int k) {
    const satellite_orbit* satellite = satellite_record(k);
    return satellite ? satellite->current_position : vector3<double>{};
}

// The anchor of a scale-line row: galactic rows are turned into world axes and, for kind 19,
// centred on the galactic centre.
vector3<double> scale_line_anchor(int row, bool galactic_kind) {
    // A row that scale_line_anchor_row cannot fill gives the origin.
    scale_line_row r;
    if (!scale_line_anchor_row(row, r)) return {};
    const double a = double(r.angle) * DEG_TO_RAD;
    // The row's angle and radius give a point in the row's own plane: radius 100 at angle 90
    // degrees gives about (0, 100, 0).
    const vector3<double> p{r.radius * std::cos(a), r.radius * std::sin(a), 0};
    // Kind 19 rows are rotated into world axes and then moved onto the galactic centre. Other rows
    // are rotated only when frame_flag is 1, and otherwise are used as they stand.
    if (galactic_kind) return MAT_GAL_TO_ECL * p + galactic_center_position();
    return r.frame_flag == 1 ? MAT_GAL_TO_ECL * p : p;
}

// Declared ahead because entry_position, label_position and subtitle_position call it before its
// definition.
vector3<double> position_of(const kvl_object& object, int hops);

vector3<double> entry_position(int index, int hops) {
    // A label on a label on a label passes here with hops 0, 1, 2 and so on. Once hops reaches
    // MAX_HOPS, the chain ends at the origin instead of recursing further.
    if (index < 0 || index >= int(scene_objects.size()) || hops >= MAX_HOPS) return {};
    return position_of(scene_objects[size_t(index)].object, hops + 1);
}

vector3<double> label_position(int label, int hops) {
    // An index outside the labels table gives the origin; otherwise the label stands at its owner
    // entry.
    if (label < 0 || size_t(label) >= labels.size()) return {};
    return entry_position(labels[size_t(label)].owner, hops);
}

vector3<double> subtitle_position(int subtitle, int hops) {
    const int index = find_object_index(subtitle_object_key(subtitle));
    // find_object_index gives -1 for an unknown key, which is sent to entry 0 rather than to the
    // origin.
    return entry_position(index < 0 ? 0 : index, hops);
}

vector3<double> position_of(const kvl_object& object, int hops) {
    const int i = object.index;
    switch (object.kind) {
    case OBJECT_FLOATING_POINT:
        return floating_object_position();
    case OBJECT_SUN:
    case OBJECT_OORT_CLOUD:
        return sun_position;
    case OBJECT_PLANET:
        return planet_object_position(i);
    case OBJECT_SATELLITE:
        return satellite_position(i);
    case OBJECT_SMALL_BODY:
        // Small-body positions come in astronomical units and are scaled into parsecs here.
        return small_body_position_au(i) * double(AU_IN_PC);
    case OBJECT_STAR:
        return star_object_position(i);
    case OBJECT_S_STAR:
        return get_s_star_position(i);
    case OBJECT_GALACTIC_CENTER:
    case OBJECT_OUR_GALAXY:
        return galactic_center_position();
    case OBJECT_GLOBULAR_CLUSTER:
        return widened(globular_cluster_position(i));
    case OBJECT_MASER_SOURCE:
        return widened(maser_source_position(i));
    case OBJECT_NEARBY_GALAXY:
        return widened(nearby_galaxy_position(i));
    case OBJECT_SPACECRAFT:
        return spacecraft_object_position(i);
    case OBJECT_FIXED_POINT:
        return fixed_object_position(i);
    case OBJECT_SCALE_LINE:
        return scale_line_anchor(i, false);
    case OBJECT_GALACTIC_SCALE_LINE:
        return scale_line_anchor(i, true);
    case OBJECT_LABEL:
        return label_position(i, hops);
    case OBJECT_SUBTITLE:
        return subtitle_position(i, hops);
    default:
        // Tombstones of kind 0 and any code not listed above land here.
        return {};
    }
}

}  // namespace

vector3<double> get_object_position(const kvl_object& object) {
    // Held across the whole lookup, so a label chain reads one consistent table.
    const std::lock_guard lock(scene_lock());
    return position_of(object, 0);
}

vector3<double> object_position_under_lock(const kvl_object& object) {
    return position_of(object, 0);
}

vector3<double> object_view_point(int index) {
    const std::lock_guard lock(scene_lock());
    return entry_position(index, 0);
}
