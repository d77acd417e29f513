#pragma once
// A body's atmosphere shell drawn around it.

void draw_atmosphere_shell(int index, bool second_term);
