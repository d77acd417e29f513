#pragma once
// The GL set-up that runs once, right after the main context is created and made current: the
// fixed state every drawing routine relies on, the lights, the sprite display lists, and the
// ordered start-up loading of every GPU resource (programs, scene frame buffers, textures, models),
// each stage named on the splash window.

// Everything above, in its fixed order. The context must be current on the calling thread; without
// one (the context could not be created) nothing is done, as no GL call may be made then.
void init_gl_resources();
