// The space view's name labels of the minor bodies, whose set follows the UI language.
#include "solar/small_object_names.h"

#include <mutex>

#include "core/constants.h"
#include "core/small_body_records.h"
#include "formats/locks.h"
#include "gfx/label.h"
#include "gfx/ui_strings.h"
#include "scene/label_objects.h"
#include "script/object_table.h"
#include "solar/body_name_styles.h"

namespace {

constexpr double LABEL_DISTANCE_KM = 1400;
constexpr float LABEL_ANGLE = 0.17453292f;  // 10 degrees

label_spec small_object_label(const small_object& body) {
    const body_name_style style = small_object_name_style(body);
    return {body.key,    body.object, style.color_key,
            1,           style.size,  float(LABEL_DISTANCE_KM * KM_IN_PC_EXACT),
            LABEL_ANGLE, true};
}

}  // namespace

// A language change may come from a command thread while a frame draws, hence the scene lock for the
// whole rebuild.
void rebuild_small_object_name_labels() {
    const std::lock_guard lock(scene_lock());
    std::vector<label_spec> named;
    for (int i = 0; i < small_objects.size(); ++i) {
        const small_object& body = small_objects[i];
        if (body.object < 0 || body.object >= scene_object_count()) continue;
        const bool has_name = is_ui_key(body.key);
        set_scene_object_flag(body.object, has_name ? 1 : 0);
        if (has_name) named.push_back(small_object_label(body));
    }
    replace_labels_of_kind(OBJECT_SMALL_BODY, named);
}
