#pragma once
// Calls from the GL set-up into parts of the system built after it, each made with the context
// current. Each is defined once by its owner; gl_services.cpp holds the definitions of those whose
// owner does not exist yet.

// Solar-system bodies: the ring optical-depth and colour textures ("saturn_ring_tau.dat",
// "saturn_rings.png"); before the shader programs are built.
void load_saturn_ring_textures();
// Solar-system bodies: the Sun, planet, satellite, minor-body and ring textures.
void load_solar_system_textures();

// GLSL programs and their meshes.
void init_shader_programs();
// Model GL resources: the model programs, buffers and material textures.
void init_model_gl_resources();

// Display layouts: the frame buffers of every scene of the seven display-mode draw windows, and the
// dome-master buffer.
void init_draw_window_framebuffers();
void init_dome_master_buffer();

// Stars and deep sky: the star sprite textures, the Milky Way background of the current mode, the
// galactic-centre background and the CMB texture (the last two return their texture, 0 when missing).
void init_star_texture();
void init_s_star_sprite_texture();
void ensure_milkyway_texture();
unsigned load_galactic_center_background();
unsigned load_cmb_texture();
