#pragma once
// The periodic input tick, on the timer thread: stand-alone or on the controller, the count-down of
// the title pages, then the navigation steps that run: the target change, the view-target turn, the
// head reset and the scale change, in that order. A display machine follows the controller's
// commands instead.
void timer_tick();
