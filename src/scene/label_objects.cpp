/*
 * Adds labels and rebuilds those of one body kind in place: existing labels of the kind are mapped
 * by owner, each wanted owner found there has its label refilled and its scene object replaced at
 * the same indices, new owners get appended labels, and owners left over have their scene objects
 * erased.
 */
#include "scene/label_objects.h"

#include <mutex>
#include <unordered_map>

#include "formats/locks.h"
#include "script/object_table.h"

namespace {

// Owner -> label, for the labels (shown or set aside) of the bodies of kind `kind`.
std::unordered_map<int, int> labels_by_owner(int kind) {
    std::unordered_map<int, int> found;
    for (size_t i = 0; i < labels.size(); ++i) {
        const kvl_label& label = labels[i];
        // Labels with a negative object or owner are skipped; for two labels of one owner, emplace
        // keeps the lower index.
        if (label.object >= 0 && label.owner >= 0 && scene_object(label.owner).kind == kind)
            found.emplace(label.owner, int(i));
    }
    return found;
}

void take_label_again(int index, const label_spec& spec) {
    const int object = refill_label(index, spec);
    replace_object(object, label_scene_object(index, spec.object_flag), label_scene_key(spec.name));
}

}  // namespace

int add_label(const label_spec& spec) {
    const std::lock_guard lock(scene_lock());
    kvl_label label = label_from(spec);
    const int index = int(labels.size());
    label.object = register_object(label_scene_object(index, spec.object_flag), label_scene_key(spec.name));
    labels.push_back(std::move(label));
    return index;
}

int add_label(const std::string& name, int owner, const std::string& color_key, float apparent_size_factor,
              float text_scale, float offset_factor, float angle, bool object_flag) {
    return add_label(
        {name, owner, color_key, apparent_size_factor, text_scale, offset_factor, angle, object_flag});
}

void replace_labels_of_kind(int kind, const std::vector<label_spec>& wanted) {
    const std::lock_guard lock(scene_lock());
    std::unordered_map<int, int> previous = labels_by_owner(kind);
    for (const label_spec& spec : wanted) {
        const auto found = previous.find(spec.owner);
        if (found == previous.end()) {
            // add_label takes the scene lock again while this function holds it.
            add_label(spec);
            continue;
        }
        take_label_again(found->second, spec);
        previous.erase(found);
    }
    // Only the scene objects of unwanted labels are erased; their records stay in labels.
    for (const auto& [owner, label] : previous) erase_object(labels[size_t(label)].object);
}
