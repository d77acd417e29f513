#pragma once
// The two 1-D textures of the ring shaders, made once at GL set-up from the data directory's
// "saturn_ring_tau.dat" (2048 little-endian floats: the normal optical depth from the inner to the
// outer edge) and the first row of "saturn_rings.png"; and each ring's own 2-D texture. Main thread,
// context current.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_open.h"
#include "gfx/image.h"

inline constexpr int RING_TEXELS = 2048;
inline constexpr int RING_TAU_LEVELS = 9;  // above the base level

// GL texture names, 0 until made.
extern unsigned ring_tau_texture;
extern unsigned ring_color_texture;

// The optical depth as a texel: clamped to 0 .. 5, scaled to 0 .. 1.
float ring_tau_texel(float tau);
// Level j of a box-mean chain: each texel the mean of two of level j - 1. Level 0 is `base`.
std::vector<std::vector<float>> box_mean_levels(const std::vector<float>& base, int channels, int levels);

// Reads up to 2048 values into `tau` (a short file leaves the rest as they were) and the file's size
// into `size`; false, with `failure` as open_named_file leaves it, when the file does not open or is
// refused.
bool read_ring_tau_file(const std::string& path, std::array<float, RING_TEXELS>& tau,
                        open_failure* failure = nullptr, uintmax_t* size = nullptr);
// What is wrong with a profile read from a file of `bytes` bytes; "" when it is whole.
std::string ring_tau_fault(uintmax_t bytes, const std::array<float, RING_TEXELS>& tau);
// As read_ring_tau_file; a file that cannot be opened or is damaged gets one line on stderr and an
// even profile, so that the rings still draw.
void load_ring_tau(const std::string& path, std::array<float, RING_TEXELS>& tau);

// The picture column of colour texel `texel`: trunc(texel / 2047 x (width - 1)).
int ring_color_column(int texel, int width);
// 2048 linear RGB texels from the picture's first row (sRGB decoded); a grey picture gives grey.
std::vector<float> ring_colors_from_image(const image& picture);
// In place of a missing or damaged picture: grey, a little darker at the inner edge.
std::vector<float> grey_ring_colors();
// The picture's colours, or the grey ramp when it is missing or cannot be decoded.
std::vector<float> load_ring_colors(const std::string& path);

// Makes both textures.
void load_saturn_ring_textures();

struct particle_ring;
// The ring's texture through the texture cache; its id stays 0 when the file does not load.
void load_ring_texture(particle_ring& ring, int reduction);
void load_all_ring_textures();
