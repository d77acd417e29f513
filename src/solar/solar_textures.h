#pragma once
// The textures of the Sun and the major bodies, through the texture cache, on the GL thread with the
// context current. Only the Earth's maps and the rings load at GL set-up; every other body's load
// when a drawing first asks for them, before it binds them, so that a body is never drawn without
// a texture it has. A missing file leaves its texture 0, is not tried again, and the body is drawn
// without it.

extern unsigned sun_texture;
extern unsigned earth_detail_textures[3];  // in the order of earth_detail_windows
extern unsigned earth_cloud_texture;
extern unsigned earth_lights_texture;
extern unsigned earth_specular_with_cloud_texture;
extern unsigned earth_specular_without_cloud_texture;
extern unsigned minor_planet_texture;

// At GL set-up (again after a new context), in this order: every body's textures forgotten and the
// Earth's texture and normal map loaded; then the Earth's detail images and the rings' textures.
void load_planet_textures();
void load_earth_detail_and_ring_textures();

// The first call after set-up loads what the drawing is about to bind; later calls do nothing. A
// texture already set stays. An index outside the table is ignored.
void ensure_planet_textures(int index);
void ensure_satellite_textures(int index);
void ensure_sun_texture();
void ensure_minor_planet_texture();
// The Earth's cloud, city-light and specular layers.
void ensure_earth_layer_textures();
