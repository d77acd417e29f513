#pragma once
// Text labels in the 3-D scene. Object labels name scene objects and are registered as scene
// objects themselves (kind 20), so that the scene model places and draws them with the others.
// Collection labels (constellations, asterisms) are drawn directly at a direction on the sky or a
// point in space, at a constant apparent size, fading with distance.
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

// Appends a label and registers its scene object (label_scene_object under label_scene_key); returns
// its index. A colour key missing from the colour table gets its built-in colour (or red), never an
// error.
int add_label(const label_spec& spec);
int add_label(const std::string& name, int owner, const std::string& color_key, float apparent_size_factor,
              float text_scale, float offset_factor, float angle, bool object_flag);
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

// Where and how strongly a collection label is drawn.
struct label_placement {
    bool visible = false;
    float fade = 0;
    vector3<double> position;  // model coordinates of the text's anchor
};
// Planetarium view: on the sky sphere (radius 0.995), hidden inside the dome's sphere. Space view:
// a point in space relative to the camera with label_fade; a direction hidden beyond 1000 AU from
// the camera's offset and faded out from 400 AU of camera distance.
label_placement place_label(const kvl_draw_struct& context, const vector3<float>& position, bool in_space,
                            float fade_near, float fade_far);
// Linear between near and far of the view scale; beyond far, 1 while the label's distance from the
// origin subtends the fade angle and (a / m)^4 below it. 0 or less: not drawn.
float label_fade(const kvl_draw_struct& context, const vector3<float>& position, float fade_near,
                 float fade_far);

// The UI text of `text_key`, centred on the placed position and facing the camera.
void draw_label_3d(const kvl_draw_struct& context, const std::string& text_key,
                   const vector3<float>& position, bool in_space, float fade_near, float fade_far,
                   const RGBAf& color);

// The colour of a key; throws std::invalid_argument when the colour table lacks it.
RGBAf color_of_key(const std::string& color_key);
// What the collection drawers use: the key's colour, opaque red for a missing key.
RGBAf label_color_of_key(const std::string& color_key);

// A missing collection or entry draws nothing and raises nothing.
void draw_collection_label(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const std::string& color_key);
// The label of every entry named by the key group of an asterism-collection selection key.
void draw_selection_labels(const kvl_draw_struct& context, const std::string& selection_key,
                           const std::string& color_key);
void draw_collection_lines(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const void* pass_through, float line_width,
                           const std::string& color_key, bool flag);
void draw_outline_by_color_key(const kvl_draw_struct& context, const std::string& outline_name,
                               const std::string& color_key, const void* pass_through);
