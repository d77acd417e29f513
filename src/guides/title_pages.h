#pragma once
// The title pages a show lays over the sky, one at a time: the end-credits roll, the attention
// page, the theatre title and the theme page of the program, moved by the count-down of the title
// animations. Drawn in the HUD frame in white. Main thread, under the scene lock.
#include "gfx/ctext.h"
#include "gfx/kvl_draw_struct.h"
#include "guides/submode_overlays.h"

// The count-down's progress: 1 - remaining / total within [0, 1]; 0 while the total is 0.
float title_progress(int total, int remaining);

// The widest line and the summed height of a text block, measured through `sink`.
struct text_block_size {
    float width = 0, height = 0;
};
text_block_size measure_text_block(ctext& text, text_block_sink& sink);

// Where the credits roll stands at progress x: its scale c = width / W and the offset after it.
struct roll_placement {
    float scale = 1, x = 0, y = 0;
};
roll_placement credits_roll_placement(const text_block_size& block, float width, float dy, float x);

// The language's title image (it stands in for the THEATER_TITLE text when set).
extern overlay_image title_image;
// Takes the language's title image when it changed; true when one is set.
bool refresh_title_image();

void draw_credits_roll(float x);
void draw_attention_page();
void draw_theater_title(float x);
void draw_theme_page(float x);
// Page 0 credits, 1 attention, 2 title, 3 theme; anything else draws nothing.
void draw_title_page(const kvl_draw_struct& draw, int page);
