/*
 * Builds one planet record for each row of planet_rows and appends it to planets. A row with a
 * ring index of 0 or more also gets a ring, made from its ring_rows entry. Each planet then gets a
 * rotation entry, a scene object of kind OBJECT_PLANET carrying its table index, and a name label.
 */
#include "solar/planets.h"

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "solar/particle_ring.h"

namespace {

constexpr float LABEL_ANGLE = 0.08726646f;  // 5 degrees

void add_planet_label(int i, int object) {
    // Only the Pluto row takes the dwarf-planet label style and size; every other row uses the
    // object style.
    const bool dwarf = i == PLUTO_INDEX;
    const auto& color = global_settings.color;
    // The offset is 1.4 radii scaled by zoom factor 0 and by KM_IN_PC_EXACT, the same factor the
    // trajectory loader applies to km; with a radius of 1000 km at factor 1 it is 1400 km so
    // scaled.
    const double offset = 1.4 * planet_rows[i].radius * current_zoom_factor(0) * KM_IN_PC_EXACT;
    add_label(planet_rows[i].key, object, dwarf ? "NameDwarfPlanet" : "NameObject", 1,
              dwarf ? color.dwarf_planet_name_size : color.object_name_size, float(offset), LABEL_ANGLE,
              true);
}

}  // namespace

void load_planets() {
    for (int i = 0; i < PLANET_COUNT; ++i) {
        const planet_row& row = planet_rows[i];
        planet p(row.key, row.radius, row.flattening, row.texture, row.normal_map);
        // A negative ring index means the body has no ring, so ring_rows is indexed only when the
        // index is 0 or more.
        if (row.ring >= 0) {
            const ring_row& r = ring_rows[row.ring];
            p.ring = add_ring(r.inner_radius, r.outer_radius, r.value, r.texture);
        }
        p.rotation = append_body_rotation(ROTATION_PLANET, i, row.key);
        planets.push_back(p);
        const int object = register_object(kvl_object(OBJECT_PLANET, i, 0, 1), row.key);
        add_planet_label(i, object);
    }
}
