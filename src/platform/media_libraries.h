#pragma once
// FFmpeg's libraries, opened when the first media file is: a start without video maps none of them,
// nor the hundred-odd libraries they bring in. The headers give the functions' types; the program
// does not link the libraries.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// The formatter lays these lists out differently from one run to the next.
// clang-format off
#define KVL_AVUTIL_FUNCTIONS(X)                                                                       \
    X(av_strerror) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_rescale_q)             \
    X(av_rescale_q_rnd) X(av_channel_layout_default) X(av_channel_layout_uninit) X(av_log_set_level) \
    X(av_dict_set) X(av_dict_free) X(av_malloc) X(av_free)
#define KVL_AVCODEC_FUNCTIONS(X)                                                                      \
    X(avcodec_find_decoder) X(avcodec_alloc_context3) X(avcodec_free_context)                        \
    X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_send_packet)                         \
    X(avcodec_receive_frame) X(avcodec_flush_buffers) X(av_packet_alloc) X(av_packet_free)           \
    X(av_packet_unref)
#define KVL_AVFORMAT_FUNCTIONS(X)                                                                     \
    X(avformat_open_input) X(avformat_close_input) X(avformat_find_stream_info)                      \
    X(av_find_best_stream) X(av_read_frame) X(av_seek_frame) X(avformat_seek_file)                   \
    X(avformat_alloc_context) X(avio_alloc_context) X(avio_context_free)
#define KVL_SWSCALE_FUNCTIONS(X) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)
#define KVL_SWRESAMPLE_FUNCTIONS(X)                                                                   \
    X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_get_out_samples) X(swr_convert)
// clang-format on

#define KVL_MEDIA_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
struct media_functions {
    KVL_AVUTIL_FUNCTIONS(KVL_MEDIA_FUNCTION_POINTER)
    KVL_AVCODEC_FUNCTIONS(KVL_MEDIA_FUNCTION_POINTER)
    KVL_AVFORMAT_FUNCTIONS(KVL_MEDIA_FUNCTION_POINTER)
    KVL_SWSCALE_FUNCTIONS(KVL_MEDIA_FUNCTION_POINTER)
    KVL_SWRESAMPLE_FUNCTIONS(KVL_MEDIA_FUNCTION_POINTER)
};
#undef KVL_MEDIA_FUNCTION_POINTER

// The library files, by the major versions the program was built against.
struct media_library_files {
    std::string avutil, avcodec, avformat, swscale, swresample;
};
media_library_files installed_media_library_files();

// Opens the files and fills every function. False, with the library or function that is missing
// in `error`, when one is not there.
bool load_media_functions(const media_library_files& files, media_functions& functions, std::string& error);

// The functions, the libraries opened on the first call and kept for the life of the process; null,
// with the reason in `error`, when they cannot be opened. Any thread.
const media_functions* media_libraries(std::string& error);
