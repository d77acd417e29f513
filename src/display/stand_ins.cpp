#include "display/joints.h"

#include "formats/dome_config.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] bool video_exists() {
    return false;
}
[[gnu::weak]] void video_repaint(window_handle) {}
[[gnu::weak]] void video_display_changed() {}
[[gnu::weak]] bool video_get_event(int&) {
    return false;
}
[[gnu::weak]] void clear_video_playing() {}
[[gnu::weak]] void video_release() {}
[[gnu::weak]] void show_media_item(const media_file_info&) {}
[[gnu::weak]] void open_media_file(const std::string&) {}
[[gnu::weak]] bool video_open(const std::string&, int, int) {
    return false;
}
[[gnu::weak]] bool video_busy() {
    return false;
}
[[gnu::weak]] void video_paint() {}
[[gnu::weak]] void video_seek(int64_t) {}
[[gnu::weak]] void video_play() {}
[[gnu::weak]] void video_stop() {}
[[gnu::weak]] void video_rewind() {}
[[gnu::weak]] bool video_playing() {
    return false;
}
[[gnu::weak]] int64_t video_position() {
    return 0;
}
[[gnu::weak]] int64_t video_duration() {
    return 0;
}
[[gnu::weak]] void video_pause_and_sync() {}
[[gnu::weak]] bool video_fading() {
    return false;
}
[[gnu::weak]] std::optional<media_file_info> make_media_menu_item(const std::string&, const std::string&) {
    return std::nullopt;
}
