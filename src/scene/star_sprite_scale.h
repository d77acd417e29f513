#pragma once
// The scale of the star sprites in the space view: the draw list sets it each build, the
// navigation reads it to judge how near a star looks.
extern float star_sprite_scale;
