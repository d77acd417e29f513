#pragma once
// Media items: an image shown in the image sub-mode, a movie or an audio file played in the video
// sub-mode, and the player's seek.
#include <cstdint>
#include <string>

#include "formats/media_file_info.h"

// The longest wait for the video player to become free after an open; then the request is dropped.
inline constexpr int VIDEO_BUSY_TIMEOUT_MS = 10000;

// __int64 109: the loaded video seeks; the playing flag cleared.
void video_seek_command(const int64_t& position);
// String 72: a media description by name; a name that would leave its directory, or a description
// that does not open, gets a line (with the command's file and line when a file wrote it) and shows
// nothing.
void open_media_file_command(const std::string& name);
// The image item as shown here: on a display machine a path from the controller that would leave the
// program's directory is dropped, with a line on stderr.
media_file_info image_item_to_show(const media_file_info& item);
// The item's file opened in the main window (posted there from other threads), then a bounded wait
// for the player; the window painted once when it became free.
void open_video(const media_file_info& item);
// An image enters the image sub-mode, a movie or sound the video sub-mode.
void show_media(const media_file_info& item);
