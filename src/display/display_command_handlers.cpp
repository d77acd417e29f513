/*
 * Binds each display command ID to its handler in the command engine's tables. Four commands carry
 * no parameter. For the other five, the template argument names the value type the handler
 * receives: int64_t, media_file_info, std::string, a vector of strings or float. Only registration
 * happens here; the handlers run when their commands arrive.
 */
#include "display/display_command_handlers.h"

#include <string>
#include <vector>

#include "display/display_layout.h"
#include "display/frame_output.h"
#include "display/media_commands.h"
#include "display/media_items.h"
#include "display/screen_capture.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "script/command_handlers.h"

void register_display_command_handlers() {
    set_no_param_handler(COMMAND_VIDEO_PLAY, video_play);
    set_no_param_handler(COMMAND_VIDEO_STOP, video_stop);
    set_no_param_handler(COMMAND_VIDEO_REWIND, video_rewind);
    set_no_param_handler(COMMAND_CAPTURE_SCREEN, capture_screen);
    set_command_handler<int64_t>(COMMAND_VIDEO_SEEK, video_seek_command);
    set_command_handler<media_file_info>(COMMAND_SHOW_MEDIA_ITEM, show_media_item);
    set_command_handler<std::string>(COMMAND_OPEN_MEDIA_FILE, open_media_file_command);
    set_command_handler<std::vector<std::string>>(COMMAND_SET_OUTPUT_FRAMES_PARAMS, set_output_frames_params);
    set_command_handler<float>(COMMAND_SET_EYE_DISTANCE, set_eye_distance_command);
}
