#pragma once
// The stars as objects of the scene-object table.

void build_star_octree();
