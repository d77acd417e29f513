/*
 * Decodes one media file through FFmpeg functions loaded at run time. It reads a stdio FILE
 * through its own AVIO context and keeps the best video and audio streams whose decoders open.
 * next() first returns any frame a decoder already holds, video before audio. Only then does it
 * read one more packet and send it to the decoder of its stream. At the end of input it flushes
 * both decoders once and returns end after their last frames. Pictures become packed RGB24 at
 * their own size. Sound becomes interleaved 16-bit stereo at the source rate. Positions are
 * counted from the stream's start, in VIDEO_UNITS_PER_SECOND units.
 */
#include "platform/media_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/media_libraries.h"

namespace {

// One unit as a time base, the target of every av_rescale_q that turns stream times into
// positions.
constexpr AVRational UNIT_TIME_BASE = {1, int(VIDEO_UNITS_PER_SECOND)};

// Set by the first open; a decoder exists only once it is.
const media_functions* av = nullptr;

// Calls through av, so it is only used after open has set av.
std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av->av_strerror(code, text, sizeof text);
    return text;
}

// avcodec_free_context takes a pointer to a pointer; it nulls the local copy c, not the
// unique_ptr.
struct codec_deleter {
    void operator()(AVCodecContext* c) const { av->avcodec_free_context(&c); }
};
using codec_ptr = std::unique_ptr<AVCodecContext, codec_deleter>;

// Null when the codec has no decoder, the context cannot be made, the parameters cannot be copied,
// or the open fails. The codec_ptr frees the context on each early return. pkt_timebase lets the
// decoder read packet timestamps. A thread_count of 0 lets libavcodec choose how many threads to
// use.
codec_ptr open_codec(AVStream* stream) {
    const AVCodec* codec = av->avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    codec_ptr context(av->avcodec_alloc_context3(codec));
    if (!context || av->avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    context->pkt_timebase = stream->time_base;
    context->thread_count = 0;
    if (av->avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// Size of the AVIO buffer, 64 KiB.
constexpr int READ_BLOCK = 1 << 16;

// Returns the bytes read, or, when none, EIO on a stream error and AVERROR_EOF otherwise. It never
// returns 0, since libavformat expects the end as AVERROR_EOF.
int read_file(void* opaque, uint8_t* buffer, int size) {
    FILE* file = static_cast<FILE*>(opaque);
    const size_t got = std::fread(buffer, 1, size_t(size), file);
    if (got > 0) return int(got);
    return std::ferror(file) ? AVERROR(EIO) : AVERROR_EOF;
}

// AVSEEK_SIZE asks for the size alone, the position kept.
int64_t seek_file(void* opaque, int64_t offset, int whence) {
    FILE* file = static_cast<FILE*>(opaque);
    // Saves the position, seeks to the end to measure, then restores the position. The result is
    // -1 if any step fails.
    if (whence & AVSEEK_SIZE) {
        const off_t here = ftello(file);
        const off_t size = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
        return here >= 0 && fseeko(file, here, SEEK_SET) == 0 ? size : -1;
    }
    // AVSEEK_FORCE is masked off, leaving a plain SEEK_SET, SEEK_CUR or SEEK_END for fseeko.
    // Success returns the new absolute position.
    if (fseeko(file, off_t(offset), whence & ~AVSEEK_FORCE) != 0) return AVERROR(EIO);
    return ftello(file);
}

}  // namespace

// Owns every FFmpeg object and the FILE. The public class only forwards to it.
struct media_decoder::state {
    FILE* file = nullptr;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    int video_index = -1, audio_index = -1;
    codec_ptr video, audio;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool flushed = false;  // the end of the file reached and the decoders told so
    int64_t duration = 0;

    // Packet, frame and converters go first, then the codecs, then the format. The file is closed
    // last, because the IO context's callbacks read it until then.
    ~state() {
        av->av_packet_free(&packet);
        av->av_frame_free(&frame);
        av->swr_free(&resampler);
        av->sws_freeContext(scaler);
        video.reset();
        audio.reset();
        av->avformat_close_input(&format);
        // The buffer may have been replaced by a larger one while the format was probed.
        if (io) av->av_free(io->buffer);
        av->avio_context_free(&io);
        if (file) std::fclose(file);
    }

    // The demuxer reads `file` and nothing else: no other file that the media names (a list of
    // clips, a playlist's segments) is opened, by name or by any protocol.
    int open_input(const std::string& name) {
        // If the buffer cannot be allocated, or the IO context cannot be made, no context owns the
        // buffer, so it is freed here. A write flag of 0 and no write callback make the context
        // read-only.
        unsigned char* buffer = static_cast<unsigned char*>(av->av_malloc(READ_BLOCK));
        if (buffer &&
            !(io = av->avio_alloc_context(buffer, READ_BLOCK, 0, file, read_file, nullptr, seek_file)))
            av->av_free(buffer);
        if (!io || !(format = av->avformat_alloc_context())) return AVERROR(ENOMEM);
        // Set before opening, so avformat_open_input reads through the IO context instead of
        // opening a file by name.
        format->pb = io;
        AVDictionary* options = nullptr;
        av->av_dict_set(&options, "protocol_whitelist", "", 0);
        // The name only hints at the format; a failed open frees the format context.
        const int rc = av->avformat_open_input(&format, name.c_str(), nullptr, &options);
        // The open may leave unused options in the dictionary, so it is freed either way.
        av->av_dict_free(&options);
        return rc;
    }

    AVStream* stream(int index) const { return format->streams[index]; }

    // The frame's time from the start of its stream, in our units.
    int64_t frame_position(int index) const {
        // best_effort_timestamp first, then pts, and 0 when the frame has neither. With a 1/90000
        // time base, a start of 0 and a pts of 180000, the frame is 2 seconds in: 2 *
        // VIDEO_UNITS_PER_SECOND.
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = frame->pts;
        if (pts == AV_NOPTS_VALUE) return 0;
        const int64_t start = stream(index)->start_time;
        if (start != AV_NOPTS_VALUE) pts -= start;
        return av->av_rescale_q(pts, stream(index)->time_base, UNIT_TIME_BASE);
    }

    void convert_picture(video_picture& picture) {
        const int w = frame->width, h = frame->height;
        // The cached context is reused while size and source format stay the same. The output size
        // equals the input size, so only the pixel format changes.
        scaler = av->sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB24,
                                          SWS_BILINEAR, nullptr, nullptr, nullptr);
        picture.width = w;
        picture.height = h;
        picture.rgb.resize(size_t(w) * size_t(h) * 3);
        picture.position = frame_position(video_index);
        if (!scaler) return;
        // One packed plane with no row padding: 640 pixels wide gives 1920-byte rows, and 640x480
        // gives 921600 bytes.
        uint8_t* planes[4] = {picture.rgb.data()};
        int strides[4] = {w * 3};
        av->sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
    }

    // Appends to samples and never replaces them. False when no samples came out, which tells
    // next() to keep decoding.
    bool convert_sound(std::vector<int16_t>& samples) {
        if (!resampler) return false;
        const int capacity = int(av->swr_get_out_samples(resampler, frame->nb_samples));
        if (capacity <= 0) return false;
        const size_t start = samples.size();
        // Grows by the resampler's upper bound, then trims to what it made. A capacity of 1024
        // adds 2048 values; if 1000 frames come out, 2000 values stay.
        samples.resize(start + size_t(capacity) * MEDIA_AUDIO_CHANNELS);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data() + start)};
        const int made = av->swr_convert(
            resampler, out, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        samples.resize(start + size_t(std::max(made, 0)) * MEDIA_AUDIO_CHANNELS);
        return made > 0;
    }

    // The output rate equals the input rate, and only the layout and sample format change; that is
    // why sound_rate reports the codec's rate. On failure the resampler is freed and left null.
    bool open_resampler() {
        AVChannelLayout stereo;
        av->av_channel_layout_default(&stereo, MEDIA_AUDIO_CHANNELS);
        const int rc =
            av->swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, audio->sample_rate,
                                    &audio->ch_layout, audio->sample_fmt, audio->sample_rate, 0, nullptr);
        av->av_channel_layout_uninit(&stereo);
        if (rc < 0 || av->swr_init(resampler) < 0) {
            av->swr_free(&resampler);
            return false;
        }
        return true;
    }
};

std::unique_ptr<media_decoder> media_decoder::open(FILE* file, const std::string& name, std::string& error) {
    // Before the state owns the file it must be closed here. Every later null return closes it
    // through the state's destructor.
    if (!(av = media_libraries(error))) {
        std::fclose(file);
        return nullptr;
    }
    av->av_log_set_level(AV_LOG_ERROR);
    auto s = std::make_unique<state>();
    s->file = file;
    int rc = s->open_input(name);
    if (rc < 0) {
        error = av_error_text(rc);
        return nullptr;
    }
    if ((rc = av->avformat_find_stream_info(s->format, nullptr)) < 0) {
        error = av_error_text(rc);
        return nullptr;
    }
    s->video_index = av->av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    s->audio_index = av->av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A video stream whose decoder will not open is dropped. An audio stream is dropped also when
    // its resampler fails, so a file can still play with one of the two.
    if (s->video_index >= 0 && !(s->video = open_codec(s->stream(s->video_index)))) s->video_index = -1;
    if (s->audio_index >= 0 &&
        (!(s->audio = open_codec(s->stream(s->audio_index))) || !s->open_resampler())) {
        s->audio.reset();
        s->audio_index = -1;
    }
    if (s->video_index < 0 && s->audio_index < 0) {
        error = "no picture or sound that can be decoded";
        return nullptr;
    }
    s->frame = av->av_frame_alloc();
    s->packet = av->av_packet_alloc();
    if (!s->frame || !s->packet) {
        error = "out of memory";
        return nullptr;
    }
    // The container's duration is in AV_TIME_BASE units and is converted to positions. It stays 0
    // when unknown or not positive.
    if (s->format->duration != AV_NOPTS_VALUE && s->format->duration > 0)
        s->duration = av->av_rescale_q(s->format->duration, AV_TIME_BASE_Q, UNIT_TIME_BASE);
    return std::unique_ptr<media_decoder>(new media_decoder(std::move(s)));
}

media_decoder::media_decoder(std::unique_ptr<state> s) : s_(std::move(s)) {}
media_decoder::~media_decoder() = default;

bool media_decoder::has_picture() const {
    return s_->video_index >= 0;
}
int media_decoder::width() const {
    return s_->video ? s_->video->width : 0;
}
int media_decoder::height() const {
    return s_->video ? s_->video->height : 0;
}
int media_decoder::sound_rate() const {
    return s_->audio ? s_->audio->sample_rate : 0;
}
int64_t media_decoder::duration() const {
    return s_->duration;
}

decoded media_decoder::next(video_picture& picture, std::vector<int16_t>& samples) {
    state& s = *s_;
    for (;;) {
        // Frames already decoded are always taken before more input is read. Video is checked
        // first, so when both decoders hold frames, pictures come out first.
        if (s.video && av->avcodec_receive_frame(s.video.get(), s.frame) == 0) {
            s.convert_picture(picture);
            av->av_frame_unref(s.frame);
            return decoded::picture;
        }
        if (s.audio && av->avcodec_receive_frame(s.audio.get(), s.frame) == 0) {
            const bool made = s.convert_sound(samples);
            av->av_frame_unref(s.frame);
            if (made) return decoded::sound;
            // An audio frame that yields no samples is dropped, and decoding continues.
            continue;
        }
        // Both decoders were sent the null packet and have no more frames left.
        if (s.flushed) return decoded::end;
        const int rc = av->av_read_frame(s.format, s.packet);
        if (rc < 0) {
            // The end, or a read error that ends the media all the same: drain what the decoders hold.
            if (s.video) av->avcodec_send_packet(s.video.get(), nullptr);
            if (s.audio) av->avcodec_send_packet(s.audio.get(), nullptr);
            s.flushed = true;
            continue;
        }
        // Packets from streams other than the two chosen are dropped unread.
        AVCodecContext* codec = s.packet->stream_index == s.video_index   ? s.video.get()
                                : s.packet->stream_index == s.audio_index ? s.audio.get()
                                                                          : nullptr;
        // A damaged packet is skipped; the decoder goes on with the next one.
        if (codec) av->avcodec_send_packet(codec, s.packet);
        av->av_packet_unref(s.packet);
    }
}

bool media_decoder::seek(int64_t position) {
    state& s = *s_;
    // The video stream leads the seek when there is one. open guarantees at least one index is not
    // negative.
    const int index = s.video_index >= 0 ? s.video_index : s.audio_index;
    AVStream* stream = s.stream(index);
    // Rounded down: a position just before a key frame must land on the key frame before it.
    int64_t target = av->av_rescale_q_rnd(std::max<int64_t>(position, 0), UNIT_TIME_BASE, stream->time_base,
                                          AV_ROUND_DOWN);
    // Positions count from the stream's start, so its start_time is added back, mirroring
    // frame_position.
    if (stream->start_time != AV_NOPTS_VALUE) target += stream->start_time;
    int rc = av->av_seek_frame(s.format, index, target, AVSEEK_FLAG_BACKWARD);
    // The fallback accepts any timestamp from the earliest up to the target.
    if (rc < 0) rc = av->avformat_seek_file(s.format, index, INT64_MIN, target, target, 0);
    // The decoders, and the resampler's buffered samples, are reset even when both seeks fail.
    // Clearing flushed lets reading resume after an end.
    if (s.video) av->avcodec_flush_buffers(s.video.get());
    if (s.audio) av->avcodec_flush_buffers(s.audio.get());
    if (s.resampler) av->swr_init(s.resampler);
    s.flushed = false;
    return rc >= 0;
}
