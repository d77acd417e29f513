#pragma once
// The labels of a kind of body, rebuilt on every language or program change (the bodies named in the
// new language get one). A rebuild reuses what it replaces: a body keeps its label and the label's
// entry in the scene-object table, so that neither table grows from one rebuild to the next and no
// index held elsewhere (label owners, targets, the pointed object) ever shifts.
#include <vector>

#include "gfx/label.h"
#include "gfx/ui_strings.h"

// Appends a label and registers its scene object (label_scene_object under label_scene_key); returns
// its index.
int add_label(const label_spec& spec);
int add_label(const std::string& name, int owner, const std::string& color_key, float apparent_size_factor,
              float text_scale, float offset_factor, float angle, bool object_flag);
// The labels whose owner is of kind `kind` become those of `wanted`, one per owner. A label no longer
// wanted leaves a tombstone in the scene-object table, which its body takes again when named anew.
void replace_labels_of_kind(int kind, const std::vector<label_spec>& wanted);

// The labels of kind `kind` become `label_of(body)` for each of `bodies` whose label names a UI text.
template <class Bodies, class LabelOf>
void label_bodies_with_texts(int kind, const Bodies& bodies, LabelOf label_of) {
    std::vector<label_spec> wanted;
    for (const auto& body : bodies) {
        label_spec spec = label_of(body);
        if (is_ui_key(spec.name)) wanted.push_back(std::move(spec));
    }
    replace_labels_of_kind(kind, wanted);
}
