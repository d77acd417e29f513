/*
 * Loads the fuzz input as a .png file into an image, treating a thrown img_err as a rejected
 * input.
 */
#include "fuzz_input.h"
#include "gfx/image.h"
#include "gfx/image_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    image im;
    try {
        open_failure failure;
        load_image(im, write_scratch_file("input.png", data, size), failure);
    } catch (const img_err&) {
    }
    return 0;
}
