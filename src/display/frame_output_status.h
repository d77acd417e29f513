#pragma once

// The frame-output status over the stand-alone frame while frames are recorded.
void draw_frame_output_status();
