#pragma once
// Graphics' own part of the GL set-up that runs once, right after the main context is created and
// made current (the shell orders it with the other layers' resources, app/gl_start_up.h): the fixed
// state every drawing routine relies on, the lights, the sprite display lists and the textures and
// models of gfx. Each needs the context current on the calling thread.

// The first of 8 consecutive display lists; list sprite_list_base + k draws cell k of a texture of
// 8 sprites side by side as a quad from (-1, -1) to (1, 1) in the z = 0 plane.
extern unsigned sprite_list_base;
// "galaxy_class.png", "KESO_marker.png" and "quvo_logo.png"; 0 when the file could not be loaded.
extern unsigned galaxy_class_texture;
extern unsigned marker_texture;
extern unsigned logo_texture;

// Extensions, the GL version string, the base state, the swap interval, frame-buffer support and
// the display-mode fall-back.
void init_gl_state();
// Vsync as the settings say, and the three lights.
void init_gl_lights();
// The texture cache pointed at the textures directory, where it stays, and texturing off.
void begin_texture_loading();
void load_galaxy_class_texture();
// The marker texture, the models' GL resources and the logo.
void load_marker_models_and_logo();
// Blending and depth test on, the standard blend function and a point size of 1.
void finish_gl_set_up();

void create_sprite_display_lists();
// Points the texture cache at the data directory, where it stays, and loads the logo.
void load_logo_texture();
// Display modes 5 (dome master) and 6 (equirectangular) render through frame buffer objects; without
// them the display mode becomes 0 when the mode check accepts it.
void apply_display_mode_fallback();
