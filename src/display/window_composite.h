#pragma once

// A window's blend map loaded into its texture (0 when it does not read).
void load_blend_map(kvl_window& window);
// A distorted window: the texture drawn through its warp mesh into the current viewport; the blend
// map multiplied over the window.
void draw_warped_texture(const kvl_window& window, unsigned texture);
void apply_blend_map(const kvl_window& window);
