#pragma once
// What Kovalu shows when no program brings a view of its own (no program listed, or the current one
// defines no "INIT" set): the present sky at the landing site with the Sun, the planets, their moons,
// the stars, the ground and the air, so that a broken program never leaves a black window.
// On a controller the commands are recorded like any other and reach the display machines.
void show_default_view();
