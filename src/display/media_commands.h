#pragma once
// Media items: an image shown in the image sub-mode, a movie or an audio file played in the video
// sub-mode, and the player's seek.
#include <cstdint>
#include <string>

#include "formats/media_file_info.h"

// __int64 109: the loaded video seeks; the playing flag cleared.
void video_seek_command(const int64_t& position);
// String 72: a media description by name; a name that would leave its directory, or a description
// that does not open, gets a line (with the command's file and line when a file wrote it) and shows
// nothing.
void open_media_file_command(const std::string& name);
// The image item as shown here: on a display machine a path from the controller that would leave the
// program's directory is dropped, with a line on stderr.
media_file_info image_item_to_show(const media_file_info& item);
// An image enters the image sub-mode; a movie or sound file is opened in the main window (posted
// there from other threads) and, once open, enters the video sub-mode, a movie asked for here fading
// the view out behind it. A picture that cannot be read, a file that does not open, a movie without
// a picture or an item of no known type gets a line naming the command that asked for it, and what
// was shown stays: the view, or the file playing before. On a display machine the asking command is
// the controller's.
void show_media(const media_file_info& item);
// Item `index` of the media list shown: a line about it names it by its index and title.
void show_media_list_item(int index, const media_file_info& item);

// While one lives, the media items shown on its thread were asked for by `command` ("file:line: text"
// for a command of a file): the line of an item that shows nothing names it.
class media_asker {
  public:
    explicit media_asker(std::string command);
    ~media_asker();
    media_asker(const media_asker&) = delete;
    media_asker& operator=(const media_asker&) = delete;

  private:
    std::string outer_;
};
