#pragma once
// The textures of the Sun and the major bodies, loaded through the texture cache at GL set-up (main
// thread, context current). A missing file leaves its texture 0, and the body is drawn without it.

extern unsigned sun_texture;
extern unsigned earth_detail_textures[3];  // in the order of earth_detail_windows
extern unsigned earth_cloud_texture;
extern unsigned earth_lights_texture;
extern unsigned earth_specular_with_cloud_texture;
extern unsigned earth_specular_without_cloud_texture;
extern unsigned minor_planet_texture;

// The Sun's and every planet's texture and normal map, the Earth's detail images (laid over its
// topography when it has one) and layers, the satellites' textures and normal maps, and the
// minor-planet texture, each step under its loading message.
void load_solar_system_textures();
