#include "display/media_commands.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "display/media_items.h"
#include "display/video_player.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "guides/submode_overlays.h"
#include "platform/task_queue.h"
#include "script/animations.h"
#include "script/command.h"
#include "script/redraw.h"
#include "script/submodes.h"
#include "script/view_params.h"

namespace {

// The open flags of the player: a machine that is operated gets the notifications, a display
// machine none.
constexpr int VIDEO_FLAGS_OPERATED = 1025;
constexpr int VIDEO_FLAGS_DISPLAY = 0;

thread_local std::string asking_command;

void report_unopened(const media_file_info& item, const std::string& asker, const std::string& error) {
    const std::string lead = asker.empty() ? "The" : asker + ": the";
    std::fprintf(stderr, "%s %s \"%s\" does not open (%s); the view stays as it was\n", lead.c_str(),
                 item.type == MEDIA_AUDIO ? "sound file" : "movie",
                 printable_text(item.file_path, 400).c_str(), printable_text(error, 400).c_str());
}

void open_video_on_main_thread(const media_file_info& item, const std::string& asker) {
    const bool display = current_machine_role() == machine_role::display_machine;
    std::string error;
    if (!video_open(item.file_path, display ? VIDEO_FLAGS_DISPLAY : VIDEO_FLAGS_OPERATED,
                    global_settings.movie.renderer, error)) {
        report_unopened(item, asker, error);
        return;
    }
    {
        const std::lock_guard lock(scene_lock());
        video_fade_level = 0;
    }
    // Another file opened over the one shown replaces it: leaving returns to what was under both.
    if (get_mode(MODE_SUBMODE) != SUBMODE_VIDEO) enter_submode(SUBMODE_VIDEO);
    // The view fades out behind the movie, so that leaving it fades the view back in.
    if (item.type == MEDIA_MOVIE && !display) start_fade_out();
    request_redraw();
}

}  // namespace

media_asker::media_asker(std::string command) : outer_(std::exchange(asking_command, std::move(command))) {}

media_asker::~media_asker() {
    asking_command = std::move(outer_);
}

void open_video(const media_file_info& item) {
    // The window belongs to the main thread; elsewhere the open is posted and not waited for, since
    // the issuing thread may hold a lock that the main thread's frame waits for.
    run_or_post_on_main_thread([item, asker = asking_command] { open_video_on_main_thread(item, asker); });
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
        open_video(item);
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
