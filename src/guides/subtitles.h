#pragma once
// Subtitle windows: captions at the bottom centre (Window), at the centre (Front) and beside a scene
// object (ObjectLabel), set by SetSubtitle and removed by DeleteSubtitleWindows. Every ObjectLabel
// window whose object exists has one entry in subtitle_objects (scene/subtitle_objects.h) and one
// scene object of kind 21, "SUBTITLE_" + its key, whose index is the entry's position. The tables
// change under the scene lock, which the drawing holds.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/color_table.h"
#include "scene/subtitle_objects.h"

enum subtitle_window_type : uint8_t { SUBTITLE_WINDOW = 0, SUBTITLE_FRONT = 1, SUBTITLE_OBJECT_LABEL = 2 };

// The place of a command file that wrote a command: its file and line.
struct command_place {
    std::string file;  // "" for a command no file wrote (typed, sent, built in code)
    int line = 0;
};

struct subtitle_window {
    uint8_t type = SUBTITLE_WINDOW;
    bool display = true;
    float x = 0, y = 0;  // text units
    float size = 1;
    std::string text;  // UTF-8, drawn as it stands
    RGBAf color{1, 1, 1, 1};
    std::string object_key;  // ObjectLabel: the scene object it is attached to
    // "View: Current" ties the window to the view in force then ("View: Any" unties it): it is drawn
    // only while that view lasts (subtitle_in_its_view).
    bool tied_to_view = false;
    int view_main_mode = 0, view_target = -1;
    double view_scale = 0;
    // The SetSubtitle that gave the window its text, so that a language change can tell it again.
    command_place text_place;
};

using subtitle_window_table = std::unordered_map<std::string, subtitle_window>;

// Window keys compare case-sensitively; "Default" exists from the start.
subtitle_window_table& subtitle_windows();

// "Window", "Front" or "ObjectLabel" in any case; anything else throws std::invalid_argument.
subtitle_window_type parse_subtitle_window_type(const std::string& text);

// Rebuilds `objects` and the kind-21 scene objects from the windows: kind-21 entries of windows that
// keep one are reused, the others erased. The caller holds the scene lock.
void update_subtitle_objects(const subtitle_window_table& windows,
                             std::vector<subtitle_object_info>& objects);
// The same from the global tables, under the scene lock (after label rebuilds).
void refresh_subtitle_objects();

void cmd_set_subtitle(const std::vector<std::string>& items);
// The window that SetSubtitle items address ("Default" without a WindowKey item; the last one wins).
std::string subtitle_window_key(const std::vector<std::string>& items);
// The text they give it (the last Text item), nothing without one.
std::optional<std::string> subtitle_text_item(const std::vector<std::string>& items);
// For each window, the SetSubtitle items that make a new window of its key the same as it is now.
std::vector<std::vector<std::string>> subtitle_window_settings();
// A key without a window is reported on stderr and ends the list; the keys before it stay deleted.
void cmd_delete_subtitle_windows(const std::vector<std::string>& keys);
// Every window gone, as before a new controller's opening brings its own.
void delete_all_subtitle_windows();

// Whether a window tied to a view would be drawn in the view given by main mode, target and scale:
// the same main mode and target and, in the space view, a scale within ten times either way of its
// own. A caption belongs to its view and goes once the view is left, by whatever way; going back
// brings it back. Untied windows are always in their view.
bool subtitle_in_its_view(const subtitle_window& w, int main_mode, int target, double scale);
// The same for the view in force; the caller holds the scene lock.
bool subtitle_in_current_view(const subtitle_window& w);
// Displayed and in its view: what the drawers draw.
bool subtitle_drawn(const subtitle_window& w);

// Entry `subtitle` of subtitle_objects: its window, null when either is missing.
const subtitle_window* subtitle_window_of(int subtitle);
// The draw list's question: whether entry `subtitle` is displayed, and its alpha.
bool subtitle_window_shown(int subtitle, float& alpha);
// Back to the start: only "Default", no objects (tests).
void reset_subtitles();
