#pragma once
// Text labels in the 3-D scene. Object labels name scene objects and are registered as scene
// objects themselves (kind 20, scene/label_objects.h), so that the scene model places and draws
// them with the others. Collection labels are drawn by the sky guides (guides/collection_labels.h).
#include <string>
#include <vector>

#include "core/kvl_object.h"
#include "core/vector.h"
#include "formats/color_table.h"

struct kvl_draw_struct;

// Every label looks its colour index up again (resolve_color_index) after the colour table was replaced.
void resolve_label_colors();
// A table received from the controller replaces this one (while the settings allow it), and the
// labels look their colour indices up again.
void apply_color_list(const std::vector<key_color_pair>& list);

constexpr int label_object_kind = OBJECT_LABEL;

// A label set aside by a rebuild (scene/label_objects.h) keeps its entry as a tombstone and its owner,
// and takes both again when its body is named once more.
struct kvl_label {
    std::string name;  // the UI text key of the label's text
    int object = 0;    // the label's own entry in the scene-object table; -1 once erased
    int owner = 0;     // the scene object it names
    std::string color_key;
    int color_index = 0;
    float apparent_size_factor = 0;
    float text_scale = 0;
    float offset_factor = 0;
    float offset_x = 0.707f, offset_y = 0.707f;
    float angle = 0;  // radians; stored for the scene model
};

// In creation order; a label's position is the index its scene object carries. Changed and read
// under the scene lock. An erased label stays in place, so that those indices never shift.
extern std::vector<kvl_label> labels;

// What a label shows and how.
struct label_spec {
    std::string name;
    int owner = 0;
    std::string color_key;
    float apparent_size_factor = 1;
    float text_scale = 1;
    float offset_factor = 0;
    float angle = 0;
    bool object_flag = true;  // the draw list may ask for its name
};

// The plain name of an object: colour "NameObject" at the settings' ObjectNameSize.
label_spec object_name_label(const std::string& name, int owner, float offset_factor, float angle);

// The label that shows `spec`, its colour index looked up, without its scene-object entry. A colour
// key missing from the colour table gets its built-in colour (or red), never an error.
kvl_label label_from(const label_spec& spec);
// Label `index` shows `spec` from now on and keeps its entry in the scene-object table, which it
// returns for the caller to fill; -1 for an index outside the list.
int refill_label(int index, const label_spec& spec);
// The scene object of label `index`, and the key it is registered under.
kvl_object label_scene_object(int index, bool object_flag);
std::string label_scene_key(const std::string& name);

// Marks label `index` erased (object and owner -1) and returns the scene-object index it had, which
// the caller erases from the table; -1 for an index outside the list or a label erased before.
int erase_label(int index);

// The planetarium's ground test: inside the sphere of radius sky_eye_ratio about sky_eye_shift (both
// in sky-sphere units) a direction lies under the ground.
bool hidden_inside_sphere(const kvl_draw_struct& context, const vector3<double>& position);

// The colour of a key; throws std::invalid_argument when the colour table lacks it.
RGBAf color_of_key(const std::string& color_key);
// What the collection drawers use: the key's colour, opaque red for a missing key.
RGBAf label_color_of_key(const std::string& color_key);
