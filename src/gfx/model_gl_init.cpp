// The model start-up step alone in its file: the GL tests replace it with a recording stand-in and
// test load_model_list_gl_resources directly.
#include <cstdlib>

#include "gfx/gfx_services.h"
#include "gfx/model_gl_resources.h"
#include "gfx/shader_programs.h"

void init_model_gl_resources() {
    // build_model_programs has already said which program failed.
    if (glsl_available && !build_model_programs()) std::exit(-1);
    load_model_list_gl_resources(glsl_available);
}
