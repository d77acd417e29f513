#pragma once
// The screen capture (COMMAND_CAPTURE_SCREEN) into "capture.png" in the current directory. The context is
// current only on the main thread while a frame is drawn, so the command only asks for it: the next
// frame reads what it drew from the back buffer before the swap.
inline constexpr char CAPTURE_FILE_NAME[] = "capture.png";

void capture_screen();
bool capture_pending();
// Main thread, context current, the frame drawn but not swapped: the view of the current display
// mode saved when a capture was asked for. A file that cannot be written whole leaves the old one and
// a line on stderr.
void capture_drawn_frame(int width, int height);
