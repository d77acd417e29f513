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
#include "gfx/image_files.h"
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

// The command that asked for the item shown now on this thread: the one a media_asker names, else on
// a display machine the controller's media command.
std::string asker_of(const media_file_info& item) {
    if (!asking_command.empty() || current_machine_role() != machine_role::display_machine)
        return asking_command;
    return "The controller's media command (\"" + printable_text(item.title, 200) + "\")";
}

// `what` is said of the item after "the" and leaves the view as it was.
void report_not_shown(const std::string& asker, const std::string& what) {
    const std::string lead = asker.empty() ? "The" : asker + ": the";
    std::fprintf(stderr, "%s %s; the view stays as it was\n", lead.c_str(), what.c_str());
}

void report_unopened(const media_file_info& item, const std::string& asker, const std::string& error) {
    report_not_shown(asker, std::string(item.type == MEDIA_AUDIO ? "sound file" : "movie") + " \"" +
                                printable_text(item.file_path, 400) + "\" does not open (" +
                                printable_text(error, 400) + ")");
}

void open_video_on_main_thread(const media_file_info& item, const std::string& asker) {
    const bool display = current_machine_role() == machine_role::display_machine;
    std::string error;
    if (!video_open(item.file_path, display ? VIDEO_FLAGS_DISPLAY : VIDEO_FLAGS_OPERATED,
                    global_settings.movie.renderer, error, item.type == MEDIA_MOVIE)) {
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

void open_video(const media_file_info& item, const std::string& asker) {
    // The window belongs to the main thread; elsewhere the open is posted and not waited for, since
    // the issuing thread may hold a lock that the main thread's frame waits for.
    run_or_post_on_main_thread([item, asker] { open_video_on_main_thread(item, asker); });
}

// Empty when the picture at `path` reads, or when there is none (the title shows alone); else why
// it does not. Read here, so that a damaged file is named before the view gives way to it; the frame
// reads it again for its texture.
std::string picture_problem(const std::string& path) {
    if (path.empty()) return {};
    if (!has_image_extension(path)) return "it is no .bmp, .jpg, .png or .tga file";
    image im;
    try {
        if (open_failure failure; !load_image(im, path, failure))
            return failure.why.empty() ? "it does not open" : failure.why;
    } catch (const img_err& e) {
        return e.message;
    }
    return im.data ? std::string() : "it holds no pixels";
}

void show_image(const media_file_info& item, const std::string& asker) {
    const media_file_info shown = image_item_to_show(item);
    if (const std::string problem = picture_problem(shown.file_path); !problem.empty()) {
        report_not_shown(asker, "picture \"" + printable_text(shown.file_path, 400) + "\" cannot be read (" +
                                    problem + ")");
        return;
    }
    set_overlay_media(shown);
    enter_submode(SUBMODE_IMAGE);
}

}  // namespace

media_asker::media_asker(std::string command) : outer_(std::exchange(asking_command, std::move(command))) {}

media_asker::~media_asker() {
    asking_command = std::move(outer_);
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
    const std::string asker = asker_of(item);
    switch (item.type) {
    case MEDIA_IMAGE:
    case MEDIA_POPUP_IMAGE:
        show_image(item, asker);
        break;
    case MEDIA_MOVIE:
    case MEDIA_AUDIO:
        open_video(item, asker);
        break;
    default:
        report_not_shown(asker, "media description has no MEDIA_TYPE of Image, PopupImage, Movie or Audio");
        break;
    }
}

void show_media_list_item(int index, const media_file_info& item) {
    const media_asker asker("Media list item " + std::to_string(index) + " (\"" +
                            printable_text(item.title, 200) + "\")");
    show_media(item);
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
