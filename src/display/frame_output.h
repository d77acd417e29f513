#pragma once
// Frame-sequence output: a sequence's OutputFrames(first, last) step makes the stand-alone loop
// render one frame per pass, at the state the step's transition reaches at that frame's time, and
// save it as a numbered PNG (or six cube faces), with a status panel over the window meanwhile.
#include <string>
#include <vector>

enum output_frames_type {
    OUTPUT_NORMAL = 0,
    OUTPUT_DOME_MASTER = 1,
    OUTPUT_EQUIRECTANGULAR = 2,
    OUTPUT_CUBE = 3
};

struct output_frames_params {
    std::string base_file_name = "output_frames";  // may hold a directory part
    int output_type = OUTPUT_NORMAL;
    int width = 640;     // also the square side of DOME_MASTER and CUBE
    int height = 400;    // NORMAL and EQUIRECTANGULAR only
    int num_digits = 3;  // 0..10; 0 pads nothing
    float fps = 1;       // at least 0.001
};

// The Key:Value items of SetOutputFramesParams applied in order to `params`; an item that does not
// parse is skipped.
output_frames_params apply_output_frames_items(output_frames_params params,
                                               const std::vector<std::string>& items);
output_frames_params get_output_frames_params();
// "<base>_<frame zero-padded to digits>", no extension.
std::string frame_file_stem(const std::string& base, int num_digits, int frame);

// Esc: recording ends after the frame being written; the sequence stays on its output step.
void stop_frame_output();
// Renders and saves the next frame of the recording (scene/frame_recording.h); true after its last
// frame.
bool output_sequence_frame();
void set_output_frames_params(const std::vector<std::string>& items);
