/*
 * Reads the maser source catalogue into keso_objects, registers each source as a scene object with
 * a name label, and draws each one as a marker sprite picked from a texture strip. Galactic
 * coordinates and distance are turned into ecliptic positions at load time. The drawing fades the
 * marker by view scale and by the entry's own fade.
 */
#include "deepsky/maser_sources.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/angle_units.h"
#include "core/constants.h"
#include "core/kvl_object.h"
#include "deepsky/catalogue_values.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/number_reader.h"
#include "formats/settings.h"
#include "gfx/gl_resources.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"
#include "script/selection.h"

namespace {

constexpr float LABEL_ANGLE = 0.17453292f;  // 10 degrees
constexpr float CELL = 0.14285715f;         // 1 / 7

// Any text other than "SFR" or "AGB" falls into type 2.
int type_of(const std::string& text) {
    if (text == "SFR") return 0;
    if (text == "AGB") return 1;
    return 2;
}

}  // namespace

// The five values are galactic longitude, latitude and distance, a type word, and a marker number.
// The distance is multiplied by 1000 before the galactic-to-ecliptic rotation. The output is reset
// only after all four numbers parse, so a failed record leaves the caller's struct unchanged.
bool keso_from_values(const std::string& name, const std::vector<std::string>& values, KESO_OBJ& source) {
    if (values.size() != 5) return false;
    float l = 0, b = 0, d = 0;
    int marker = 0;
    if (!read_whole_number(values[0], l) || !read_whole_number(values[1], b) ||
        !read_whole_number(values[2], d) || !read_whole_number(values[4], marker))
        return false;
    source = KESO_OBJ{};
    source.name = name;
    const float lr = float(l * DEG_TO_RAD), br = float(b * DEG_TO_RAD), D = d * 1000;
    const vector3<double> v{D * std::cos(br) * std::cos(lr), D * std::cos(br) * std::sin(lr),
                            D * std::sin(br)};
    const vector3<double> p = MAT_GAL_TO_ECL * v;
    // A distance whose parsecs overflow a float has no place to be drawn.
    if (!std::isfinite(float(p.x)) || !std::isfinite(float(p.y)) || !std::isfinite(float(p.z))) return false;
    source.position = {float(p.x), float(p.y), float(p.z)};
    source.source_type = type_of(catalogue_text(values[3]));
    // Marker numbers are clamped to 1..7 and made zero-based. For example, 9 becomes cell 6 and 0
    // becomes cell 0.
    source.marker = std::clamp(marker, 1, MASER_MARKER_CELLS) - 1;
    return true;
}

int parse_keso_record(FILE* file, KESO_OBJ& source) {
    const key_data record = read_key_data(file);
    if (record.key.empty()) return -1;
    if (keso_from_values(record.key, record.values, source)) return 1;
    drop_key_data_record("the record \"" + record.key + "\": its values do not convert");
    return 0;
}

void load_keso_objects(const directory_slot& data) {
    keso_objects.clear();
    const std::string path = make_path(data, "KESO.dat");
    const unique_file file = open_or_report(path, CATALOGUE_FILE, "the maser sources are not shown");
    if (!file) return;
    const std::lock_guard lock(scene_lock());
    // A key and five numbers and words.
    const key_data_file_scope report(path, "no maser source is shown", RECORD_LINE_LIMIT);
    KESO_OBJ source;
    // The same struct is reused for every record. Records that fail are skipped with r = 0, and
    // the end of the file gives −1.
    for (int r = parse_keso_record(file.get(), source); r >= 0; r = parse_keso_record(file.get(), source)) {
        if (r == 0) continue;
        source.selected = is_selected(source.name);
        // The object index is the source's slot in keso_objects, so draw_keso_objects can look the
        // source up from the entry.
        const int index = int(keso_objects.size());
        keso_objects.push_back(source);
        const int object = register_object(kvl_object(OBJECT_MASER_SOURCE, index, 0, 1), source.name);
        add_label(source.name, object, "NameObject", 1.0f, global_settings.color.object_name_size, 0.0f,
                  LABEL_ANGLE, true);
    }
}

void update_keso_selection() {
    for (KESO_OBJ& source : keso_objects) source.selected = is_selected(source.name);
}

// The fade ramps from 0 at s = 10 to 1 at s = 1000, with s = 505 giving 0.5. It holds at 1 up to s
// = 100000, then falls linearly to 0 at s = 500000, with s = 300000 giving 0.5.
float maser_scale_fade(double s, bool target) {
    if (target) return 1;
    if (s < 10) return 0;
    if (s < 1000) return float((s - 10) / 990);
    const double e = s / 500000;
    if (e > 1) return 0;
    if (e < 0.2) return 1;
    return float(1 - (e - 0.2) / 0.8);
}

void draw_keso_objects(const kvl_draw_struct& view, int index, const kvl_object& entry, bool) {
    if (entry.index < 0 || size_t(entry.index) >= keso_objects.size()) return;
    const float c = maser_scale_fade(view.view_scale, index == view.target_index) * entry.fade;
    if (c < 0.01f) return;
    const vector3<double>& p = entry.offset;
    // A source at the eye has no direction to face and is not drawn.
    if (!(p.norm2() > 1e-100)) return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, marker_texture);
    glColor4f(1, 1, 1, c);
    // The half-size is 1.5% of the distance, so the marker covers a fixed angle whatever its
    // range.
    const double h = p.norm() * 0.03 * 0.5;
    const vector3<double> r{view.camera_right.x * h, view.camera_right.y * h, view.camera_right.z * h};
    const vector3<double> u{view.camera_up.x * h, view.camera_up.y * h, view.camera_up.z * h};
    const float m = float(keso_objects[size_t(entry.index)].marker);
    // The texture is a strip of MASER_MARKER_CELLS cells side by side, and the marker picks one.
    // For example, marker 3 spans s from 3/7 to 4/7.
    const float s0 = m * CELL, s1 = (m + 1) * CELL;
    glBegin(GL_QUADS);
    glTexCoord2f(s1, 1);
    glVertex3d(p.x + r.x + u.x, p.y + r.y + u.y, p.z + r.z + u.z);
    glTexCoord2f(s0, 1);
    glVertex3d(p.x - r.x + u.x, p.y - r.y + u.y, p.z - r.z + u.z);
    glTexCoord2f(s0, 0);
    glVertex3d(p.x - r.x - u.x, p.y - r.y - u.y, p.z - r.z - u.z);
    glTexCoord2f(s1, 0);
    glVertex3d(p.x + r.x - u.x, p.y + r.y - u.y, p.z + r.z - u.z);
    glEnd();
}
