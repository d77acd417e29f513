#pragma once
// What the shell derives from the view parameters of script/view_params.h, which it uses as they are.
#include "script/view_params.h"

// Seconds the date stays on screen: its display plus its fade ("Date" settings).
extern float date_display_time;
void set_date_display_time();

// The view-scale numerator of the screen ("ScreenW" / 180 x 2000) over the current scale.
double screen_scale_factor();
// 1 for an object whose apparent size `angle` (radians) reaches 7 degrees times "FadeAngleFactor",
// falling off as the fourth power below it.
float angle_fade(float angle);
// The system clock as JD(TT) made the present through the set-time command; nothing on a display
// machine, which takes the controller's time.
void set_present_time();
