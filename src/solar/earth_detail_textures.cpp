/*
 * Lists the detail images and maps each patch of one onto texture coordinates. It places the patch
 * grid on the globe map and shifts it by the image's corner.
 */
#include "solar/earth_detail_textures.h"

const std::array<earth_detail_window, 3> earth_detail_windows = {{
    {"earth_japan.png", 17, 38, 148, 169, 1024, 1024, 6735, 773},
    {"earth_hawaii.png", 33, 37, 9, 18, 256, 128, 409, 1501},
    {"earth_chile.png", 51, 60, 53, 57, 256, 512, 2412, 2321},
}};

namespace {

constexpr float MAP_WIDTH = 8192, MAP_HEIGHT = 4096;
constexpr float PIXELS_PER_PATCH = MAP_WIDTH / 180;  // MAP_HEIGHT / 90 as well

}  // namespace

texture_window earth_detail_patch(const earth_detail_window& w, int row, int column) {
    const float width = float(w.width), height = float(w.height);
    // For the Japan window, column 148 lies at 148/180 · 8192 ≈ 6735.6 px, which is 0.6 px right
    // of its corner 6735, so u_start ≈ 0.6/1024. v is counted from 1 because rows run downward
    // while v runs up.
    const float u_start = (float(w.first_column) / 180 * MAP_WIDTH - float(w.corner_x)) / width;
    const float v_start = 1 - (float(w.first_row) / 90 * MAP_HEIGHT - float(w.corner_y)) / height;
    const float du = PIXELS_PER_PATCH / width, dv = PIXELS_PER_PATCH / height;
    return {u_start + float(column) * du, v_start - float(row) * dv, u_start + float(column + 1) * du,
            v_start - float(row + 1) * dv};
}
