#include "display/display_command_handlers.h"

#include "display/display_layout.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "script/command_handlers.h"

void register_display_command_handlers() {
    set_no_param_handler(COMMAND_VIDEO_PLAY, video_play);
    set_no_param_handler(COMMAND_VIDEO_STOP, video_stop);
    set_no_param_handler(COMMAND_VIDEO_REWIND, video_rewind);
    set_command_handler<float>(COMMAND_SET_EYE_DISTANCE, set_eye_distance_command);
}
