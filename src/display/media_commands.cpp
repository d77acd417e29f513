#include "display/media_commands.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "display/media_items.h"
#include "display/video_player.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "guides/submode_overlays.h"
#include "platform/task_queue.h"
#include "script/command.h"
#include "script/submodes.h"
#include "script/view_params.h"

namespace {

// The open flags of the player: a machine that is operated gets the notifications, a display
// machine none.
constexpr int VIDEO_FLAGS_OPERATED = 1025;
constexpr int VIDEO_FLAGS_DISPLAY = 0;

bool wait_until_video_free() {
    for (int waited = 0; video_busy(); ++waited) {
        if (waited >= VIDEO_BUSY_TIMEOUT_MS) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void open_video_on_main_thread(const std::string& path) {
    const bool display = current_machine_role() == machine_role::display_machine;
    if (!video_open(path, display ? VIDEO_FLAGS_DISPLAY : VIDEO_FLAGS_OPERATED,
                    global_settings.movie.renderer))
        return;
    if (!wait_until_video_free()) {
        std::fprintf(stderr, "The video player stayed busy; %.200s is not shown\n", path.c_str());
        return;
    }
    video_paint();
}

}  // namespace

void open_video(const media_file_info& item) {
    {
        const std::lock_guard lock(scene_lock());
        video_fade_level = 0;
    }
    // The window belongs to the main thread; elsewhere the open is posted and not waited for, since
    // the issuing thread may hold a lock that the main thread's frame waits for.
    run_or_post_on_main_thread([path = item.file_path] { open_video_on_main_thread(path); });
}

media_file_info image_item_to_show(const media_file_info& item) {
    media_file_info shown = item;
    if (current_machine_role() == machine_role::display_machine && !stays_inside_directory(item.file_path)) {
        std::fprintf(stderr,
                     "The image \"%.200s\" from the controller lies outside the program's directory\n",
                     item.file_path.c_str());
        shown.file_path.clear();
    }
    return shown;
}

void show_media(const media_file_info& item) {
    switch (item.type) {
    case MEDIA_IMAGE:
    case MEDIA_POPUP_IMAGE:
        set_overlay_media(image_item_to_show(item));
        enter_submode(SUBMODE_IMAGE);
        break;
    case MEDIA_MOVIE:
    case MEDIA_AUDIO:
        // The video sub-mode is entered even when the file does not open: leaving it releases
        // whatever there is.
        open_video(item);
        enter_submode(SUBMODE_VIDEO);
        break;
    default:
        break;
    }
}

void video_seek_command(const int64_t& position) {
    if (video_exists()) video_seek(position);
    clear_video_playing();
}

void open_media_file_command(const std::string& name) {
    if (stays_inside_directory(name))
        open_media_file(name);
    else
        report_running_command_problem(
            printable_text(name, 400) +
            ": refused: a media description is read from the media directory only");
}
