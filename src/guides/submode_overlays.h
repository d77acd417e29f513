#pragma once
// The overlays of the sub-modes, drawn in every view after the world and the read-outs: the value
// under adjustment (setting), the pointer's square marker (pointer), the current media item's image
// fitted to the screen (image) and the size charts in their own turnable frame (3-D chart). Main
// thread, context current, under the scene lock.
#include <string>

#include "formats/media_file_info.h"
#include "gfx/kvl_draw_struct.h"

// An image file shown as one textured quad, decoded and uploaded on its first draw after the path
// changed. A file that cannot be read leaves the size 0 and is not read again until the path
// changes.
struct overlay_image {
    bool loaded = false;
    std::string path;
    // Where the path was named ("locale/english.lang:9: TITLE_IMAGE"), for the line that names a
    // picture that does not open; empty when it was read before it was given here.
    std::string named_at;
    int width = 0, height = 0;
    unsigned texture = 0;

    // A new path marks the image for loading; the path already loaded keeps its texture.
    void set_path(const std::string& new_path, const std::string& new_named_at = {});
    void load_texture();
    // Letter-boxed into an area of aspect a : b whose height spans -1 .. 1, at z = 0.
    void draw(float a, float b);
};

// The x and y scale of an image of `width` x `height` pixels letter-boxed into an area a x b.
struct image_fit {
    float x = 1, y = 1;
};
image_fit fit_image(int width, int height, float a, float b);

// The media item whose image the image sub-mode shows: its kind and title, and the image.
struct overlay_media_state {
    int type = MEDIA_IMAGE;
    std::string title;
    overlay_image image;
};
extern overlay_media_state overlay_media;
// A media item selected: kind, title and path taken over.
void set_overlay_media(const media_file_info& item);

// The UI key of the time step of TIME_STEP value `step` (0 .. 12); an empty key outside.
const char* time_step_key(int step);
// The text of the control read-out for a setting item: the time step's text for item 1, else
// nothing.
std::string control_readout_text(int item, int time_step);

void draw_control_readout(const kvl_draw_struct& draw);
void draw_square_marker(const kvl_draw_struct& draw);
void draw_title_image(const kvl_draw_struct& draw);
void draw_size_chart(const kvl_draw_struct& draw);
// The marker's frame: the local camera, then the pointer's yaw, pitch and distance.
void place_square_marker(const render_camera& camera);
// The overlay frame: the HUD frame turned by the overlay yaw and pitch, 1.2 ScreenZ away.
void set_overlay_modelview(const kvl_draw_struct& draw);
