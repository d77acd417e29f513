#pragma once
// The GL set-up that runs once, right after the main context is created and made current: the
// fixed state every drawing routine relies on, the lights, the sprite display lists, and the
// ordered start-up loading of every GPU resource (programs, scene frame buffers, textures, models).

// The first of 8 consecutive display lists; list sprite_list_base + k draws cell k of a texture of
// 8 sprites side by side as a quad from (-1, -1) to (1, 1) in the z = 0 plane.
extern unsigned sprite_list_base;
// "galaxy_class.png", "KESO_marker.png" and "quvo_logo.png"; 0 when the file could not be loaded.
extern unsigned galaxy_class_texture;
extern unsigned marker_texture;
extern unsigned logo_texture;

// Everything above, in its fixed order. The context must be current on the calling thread; without
// one (the context could not be created) nothing is done, as no GL call may be made then.
void init_gl_resources();

void create_sprite_display_lists();
// Points the texture cache at the data directory, where it stays, and loads the logo.
void load_logo_texture();
// Display modes 5 (dome master) and 6 (equirectangular) render through frame buffer objects; without
// them the display mode becomes 0 when the mode check accepts it.
void apply_display_mode_fallback();
