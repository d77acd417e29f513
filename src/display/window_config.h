#pragma once
// The window configuration file: window groups placing output windows (distortion and blend maps,
// buttons, dome projector) and scene groups (camera model, colour mode, eye, local camera, dome
// record), read once at start-up into display mode 0's draw window. Main thread.
#include <map>
#include <string>
#include <vector>

#include "display/display_layout.h"
#include "formats/key_value_groups.h"

// Value readers: true when the entry's key is `key` (any case) and its value was taken; otherwise
// `out` is untouched. A number is the whole value read as formats/number_reader.h reads it.
bool set_prm_val(const key_value& entry, const char* key, int& out);
bool set_prm_val(const key_value& entry, const char* key, float& out);
bool set_prm_val_array(const key_value& entry, const char* key, int* out, int count);
bool set_prm_val_array(const key_value& entry, const char* key, float* out, int count);
bool set_prm_val_bool(const key_value& entry, const char* key, bool& out);
bool set_prm_val_str(const key_value& entry, const char* key, std::string& out);
bool set_prm_val_enum(const key_value& entry, const enum_name_table& table, int& out);

using windows_by_scene = std::map<std::string, std::vector<kvl_window>>;
// One window appended to the list of its scene name; false when it is dropped (no scene name, no
// usable area). Its maps are named with `file_name` and their lines when they do not open.
bool parse_window_group(const std::vector<key_value>& entries, windows_by_scene& windows,
                        const std::string& file_name = {});
// False (no scene) when the scene has no window.
bool parse_scene_group(const std::vector<key_value>& entries, std::vector<kvl_window>& windows,
                       kvl_scene& scene);
// Window groups, then scene groups, each in byte order of their group names.
void build_scenes_from_config(const key_value_groups& groups, kvl_draw_window& draw_window,
                              const std::string& file_name = {});

// Draw window 0's scenes read from the file; false when there is no file name or it cannot be opened.
// A file that is there and does not open is named after `named_at` ("kovalu.ini:12: [WindowConfigFile]
// WindowMode") when that is given.
bool read_window_config_file(const std::string& file_name, kvl_draw_window& draw_window, bool network_mode,
                             const std::string& named_at = {});
