#pragma once
// A media item of the menus and of OpenMediaFile: an image, a pop-up image, a movie or an audio file,
// with one file path per display machine so that every machine plays its own copy.
#include <string>
#include <vector>

enum media_type : int { MEDIA_IMAGE = 0, MEDIA_POPUP_IMAGE = 1, MEDIA_MOVIE = 2, MEDIA_AUDIO = 3 };

struct media_file_info {
    int type = MEDIA_IMAGE;
    std::string title;                    // shown with the item
    std::string file_path;                // the file this machine shows
    std::vector<std::string> file_paths;  // entry i: the file of display machine i
    bool operator==(const media_file_info&) const = default;
};
