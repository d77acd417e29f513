/*
 * Reads the minor-body model list and the minor-body table from files the caller has open, and
 * gives each body a scene object. It then attaches the shared minor-planets label, the rotation
 * entries, the built-in rows with their rings, and the shape models, and finally syncs the
 * selected flags. load_small_object_models must run before load_small_objects, because
 * load_body_models walks small_object_models to pick which models to load. The position step puts
 * each body on its Kepler orbit offset by the Sun, except body RYUGU_NUMBER, which takes its
 * tabulated trajectory where that yields a point.
 */
#include "solar/small_objects.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/rotation_elements.h"
#include "core/small_body_records.h"
#include "core/special_small_bodies.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/fixed_objects.h"
#include "scene/label_objects.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "solar/model_files.h"
#include "solar/particle_ring.h"
#include "solar/ppi_file.h"

// Every model entry that parsed; an entry is loaded only when its key matches a body in the table.
std::vector<mp_3d_model_info> small_object_models;
// Holds only models whose load did not return -1, so a body absent here is drawn without a shape
// model.
std::map<std::string, int> small_object_model_index;
// Filled by load_ryugu_trajectory and read on each position update.
kvl_trajectory ryugu_trajectory;

namespace {

constexpr float LABEL_ANGLE = 0.17453292f;  // 10 degrees

// One label for the whole class, on a fixed point added under the small-body kind, with its own
// registered scene object.
void add_minor_planets_label() {
    const int point = add_fixed_object(minor_planets_label_point, OBJECT_SMALL_BODY);
    const int object = register_object(kvl_object(OBJECT_FIXED_POINT, point, 0, 0), "MinorPlanetsLabel0");
    add_label("LABEL_MINOR_PLANETS", object, "NameObject", 1, global_settings.color.object_name_size, 0,
              LABEL_ANGLE, false);
}

// A key of SMALL_BODY_ROTATION_KEYS that is not in the table is skipped, so only bodies present
// get a rotation entry.
void add_rotation_entries() {
    for (int type = 0; type < SMALL_BODY_ROTATION_TYPES; ++type) {
        const int k = small_objects.find(SMALL_BODY_ROTATION_KEYS[type]);
        if (k >= 0)
            small_objects[k].rotation = append_body_rotation(ROTATION_SMALL_BODY, type, small_objects.key(k));
    }
}

// builtin_row keeps the body's index j in special_small_bodies; a ring index outside
// small_body_rings leaves the body without an added ring.
void link_builtin_rows() {
    const auto rows = special_small_bodies();
    for (int j = 0; j < int(rows.size()); ++j) {
        const int k = small_objects.find(rows[size_t(j)].key);
        if (k < 0) continue;
        small_objects[k].builtin_row = j;
        const int ring = rows[size_t(j)].ring;
        if (ring < 0 || ring >= int(std::size(small_body_rings))) continue;
        const small_body_ring& r = small_body_rings[ring];
        small_objects[k].ring = add_ring(r.inner_radius, r.outer_radius, r.ring_value, r.texture_file);
    }
}

void load_body_models() {
    for (const mp_3d_model_info& info : small_object_models) {
        if (small_objects.find(info.key) < 0) continue;
        const int model = load_model_file(DIR_SPACECRAFT, info.model_file, true, info.scale, false, {});
        if (model != -1) small_object_model_index[info.key] = model;
    }
}

}  // namespace

void load_small_object_models(FILE* file) {
    small_object_models.clear();
    // Reading stops at the first record whose key is empty.
    for (key_data record = read_key_data(file); !record.key.empty(); record = read_key_data(file)) {
        mp_3d_model_info info;
        if (parse_small_object_model(record, info))
            small_object_models.push_back(std::move(info));
        else
            drop_key_data_record("the malformed record \"" + record.key + "\"");
    }
}

void load_small_objects(FILE* file) {
    small_objects.clear();
    key_data record;
    while (read_key_data(file, record)) {
        small_object body;
        if (!parse_small_object(record, body)) {
            drop_key_data_record("the malformed record \"" + record.key + "\"");
            continue;
        }
        // The body will take index k because append adds at the end, so its scene object can point
        // at it before the append; the key is copied first because the body is moved away.
        const int k = small_objects.size();
        body.object = register_object(kvl_object(OBJECT_SMALL_BODY, k, 0, 1), body.key);
        const std::string key = body.key;
        small_objects.append(std::move(body), key);
    }
    // These steps look bodies up by key, so they run only once the whole table is read.
    add_minor_planets_label();
    add_rotation_entries();
    link_builtin_rows();
    load_body_models();
    refresh_small_object_selection();
}

void load_ryugu_trajectory(const std::string& path) {
    load_ppi_file(path, ryugu_trajectory);
}

void refresh_small_object_selection() {
    for (auto& [body, key] : small_objects.items) body.selected = is_selected(key);
}

// Kepler orbits are heliocentric; body 162173 follows its trajectory inside its span.
void update_small_object_positions(double jd) {
    // Positions are kept in AU: the Sun's position is divided by AU_IN_PC, and so is the
    // trajectory point.
    const double au = double(AU_IN_PC);
    const vector3<double> sun_au = sun_position * (1 / au);
    for (auto& [body, key] : small_objects.items) {
        orbit_elements& orbit = body.orbit;
        // The velocity always comes from the Kepler orbit, even while the tabulated trajectory
        // gives the position.
        orbit.velocity = orbit_velocity_at_time(orbit, jd);
        vector3<double> point;
        // The trajectory point is used as an absolute position, with no Sun offset added; outside
        // its span the Kepler orbit applies.
        if (body.number == RYUGU_NUMBER && trajectory_point_at(ryugu_trajectory, jd, point))
            orbit.position = point * (1 / au);
        else
            orbit.position = orbit_position_at_time(orbit, jd) + sun_au;
    }
}
