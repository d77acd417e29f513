#pragma once
// The video picture on screen: the window cleared black and the picture drawn in its rectangle.
#include "display/video_player.h"
#include "platform/video.h"

// Main thread, context current. An empty picture or rectangle leaves the whole window black.
void draw_video_picture(const video_picture& picture, const video_rect& rect, int client_width,
                        int client_height);
