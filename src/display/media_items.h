#pragma once
// Media items: the description files that menu lines and OpenMediaFile name, and the showing of an
// item as an image (image sub-mode) or through the video player (video sub-mode).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/key_value_groups.h"
#include "formats/media_file_info.h"

// The type of a description whose MEDIA_TYPE is missing or unknown: it shows nothing.
inline constexpr int MEDIA_TYPE_NONE = 255;

// "Image", "PopupImage", "Movie" or "Audio" in any case; -1 for any other text.
int media_type_from_name(std::string_view name);
// The item of a description's lines: the display title falls back to the menu title, the file path
// is the last FILE_PATH.
media_file_info media_file_info_from_lines(const std::vector<key_value>& lines, std::string& menu_title);
// The description at `path` read for the language; std::invalid_argument when it cannot be opened.
media_file_info parse_media_file_info(const std::string& path, const std::string& lang_id,
                                      std::string& menu_title);
// A controller's item gets one path per display machine: copies of its first path, or empty paths
// when it has none.
void pad_machine_paths(media_file_info& item, int machine_count);

// Media: a media item shown or played, a media description opened by name.
void show_media_item(const media_file_info& item);
void open_media_file(const std::string& name);
// The media item that a menu line names: the media definition at `path` read for the language, its
// menu title in `menu_title`; nothing (or an exception) when it cannot be read.
std::optional<media_file_info> make_media_menu_item(const std::string& path, const std::string& lang_id,
                                                    std::string& menu_title);
