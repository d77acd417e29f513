#include "scene/label_objects.h"

#include <mutex>

#include "formats/locks.h"
#include "gfx/label.h"
#include "scene/object_table.h"

void remove_labels_of_kind(int kind) {
    const std::lock_guard lock(scene_lock());
    for (size_t i = 0; i < labels.size(); ++i) {
        const kvl_label& label = labels[i];
        if (label.object < 0 || scene_object(label.owner).kind != kind) continue;
        erase_object(erase_label(int(i)));
    }
}
