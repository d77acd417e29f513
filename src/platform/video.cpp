/*
 * Plays a media file through one worker thread that decodes a few pictures and up to a second of
 * sound ahead. It shows each picture once the playback clock reaches its position, and it reports
 * the end as an event and, when asked, as a message to the window. The clock is a base position
 * plus the steady time since run, in 100 ns units; pause folds the elapsed time into the base, and
 * seek resets the base and shows the picture at the new position at once. One mutex guards all
 * state, and the caller's threads and the worker meet on one condition variable.
 */
#include "platform/video.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/media_decoder.h"
#include "platform/messages.h"
#include "platform/sound_output.h"

namespace {

using steady = std::chrono::steady_clock;

// Pictures decoded before they are due: enough to ride out a slow packet, few enough to keep the
// memory of a large video small.
constexpr size_t PICTURES_AHEAD = 4;
constexpr double SOUND_AHEAD = 1.0;  // seconds
constexpr auto LONGEST_WAIT = std::chrono::milliseconds(10);

class ffmpeg_video final : public kvl_video {
  public:
    ffmpeg_video(std::unique_ptr<media_decoder> decoder, window_handle window, bool notify)
        : decoder_(std::move(decoder)), sound_(decoder_->sound_rate()), window_(window), notify_(notify) {
        {
            std::lock_guard guard(lock_);
            // stop_ is the decoder's duration; a value of 0 leaves positions unclamped and lets
            // completion come from the decoder's end alone.
            stop_ = decoder_->duration();
            show_picture_at(0);
        }
        worker_ = std::thread([this] { work(); });
    }

    ~ffmpeg_video() override {
        {
            std::lock_guard guard(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    bool run() override {
        std::lock_guard guard(lock_);
        if (!running_) {
            // The steady start is reset only when not already running, so the clock resumes from
            // the base that pause left.
            started_ = steady::now();
            running_ = true;
            sound_.pause(false);
        }
        wake_.notify_all();
        return true;
    }

    bool pause() override {
        std::lock_guard guard(lock_);
        if (running_) {
            base_ = clock();
            running_ = false;
            sound_.pause(true);
        }
        return true;
    }

    bool seek(int64_t position) override {
        std::lock_guard guard(lock_);
        // A seek always leaves the video paused with its queued sound cleared; run must be called
        // again to play on.
        running_ = false;
        sound_.pause(true);
        sound_.clear();
        const bool sought = decoder_->seek(position);
        show_picture_at(position);
        return sought;
    }

    int64_t position() override {
        std::lock_guard guard(lock_);
        const int64_t now = clock();
        return stop_ > 0 ? std::min(now, stop_) : now;
    }

    int64_t stop_position() override {
        std::lock_guard guard(lock_);
        return stop_;
    }

    bool native_size(int& width, int& height) override {
        if (!decoder_->has_picture()) return false;
        width = decoder_->width();
        height = decoder_->height();
        return width > 0 && height > 0;
    }

    bool take_picture(video_picture& picture) override {
        std::lock_guard guard(lock_);
        // Serial 0 means nothing has been shown yet; the caller passes the serial it last took, so
        // each picture is handed over once.
        if (shown_.serial == 0 || shown_.serial == picture.serial) return false;
        picture = shown_;
        return true;
    }

    bool get_event(int& code) override {
        std::lock_guard guard(lock_);
        if (events_.empty()) return false;
        code = events_.front();
        events_.pop_front();
        return true;
    }

    void set_window(window_handle window) override {
        std::lock_guard guard(lock_);
        window_ = window;
    }

  private:
    // The caller holds the lock.
    int64_t clock() const {
        if (!running_) return base_;
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now() - started_);
        // Nanoseconds divided by 100 give the 100 ns ticks of the positions: 1.5 s elapsed from
        // base 0 gives 15000000.
        return base_ + elapsed.count() / 100;
    }

    void show(video_picture&& picture) {
        shown_ = std::move(picture);
        // Serials start at 1, so an empty picture with serial 0 never matches a real one.
        shown_.serial = ++serial_;
        if (window_) invalidate_window(window_);
    }

    // Decodes forward from where the demuxer stands to the last picture at or before `position`
    // (the first one when every picture is later); the clock stops there.
    void show_picture_at(int64_t position) {
        ahead_.clear();
        ended_ = completed_ = false;
        base_ = std::max<int64_t>(position, 0);
        if (!decoder_->has_picture()) return;
        video_picture best, picture;
        bool have = false;
        std::vector<int16_t> samples;
        for (;;) {
            samples.clear();
            const decoded result = decoder_->next(picture, samples);
            // Sound met while searching is dropped, not queued.
            if (result == decoded::sound) continue;
            if (result != decoded::picture) {
                ended_ = true;
                break;
            }
            // With a target of 5 s and pictures at 4.9 s and 5.1 s, 4.9 becomes best and 5.1 goes
            // ahead, to be shown when due.
            if (have && picture.position > position) {
                ahead_.push_back(std::move(picture));
                break;
            }
            best = std::move(picture);
            have = true;
            // Reached only when the very first picture is already past the target; it is shown
            // anyway so the window is not empty.
            if (best.position > position) break;
        }
        if (have) show(std::move(best));
    }

    void decode_one() {
        video_picture picture;
        std::vector<int16_t> samples;
        switch (decoder_->next(picture, samples)) {
        case decoded::picture:
            ahead_.push_back(std::move(picture));
            break;
        case decoded::sound:
            sound_.queue(samples);
            break;
        case decoded::end:
        case decoded::error:
            ended_ = true;
            break;
        }
    }

    void publish_due(int64_t now) {
        bool due = false;
        video_picture latest;
        // Late pictures are skipped: only the newest due picture is shown, so one slow frame does
        // not make playback lag.
        while (!ahead_.empty() && ahead_.front().position <= now) {
            latest = std::move(ahead_.front());
            ahead_.pop_front();
            due = true;
        }
        if (due) show(std::move(latest));
    }

    void report_completion(int64_t now) {
        // Completion needs the decoder to have ended, every picture to have been shown and, when a
        // duration is known, the clock to have reached it. It fires once until a seek clears
        // completed_.
        if (completed_ || !ended_ || !ahead_.empty() || (stop_ > 0 && now < stop_)) return;
        completed_ = true;
        events_.push_back(VIDEO_EVENT_COMPLETE);
        if (notify_ && window_) {
            message m;
            m.window = window_;
            m.kind = message_kind::user;
            post_message(m);
        }
    }

    void work() {
        std::unique_lock guard(lock_);
        while (!quit_) {
            if (!running_ || completed_) {
                // Paused or finished: sleeps until run or the destructor notifies.
                wake_.wait(guard);
                continue;
            }
            const int64_t now = clock();
            publish_due(now);
            report_completion(now);
            // Decoding comes first while either buffer has room; the loop rechecks due pictures
            // after each step.
            if (!ended_ && ahead_.size() < PICTURES_AHEAD && sound_.queued() < SOUND_AHEAD) {
                decode_one();
                continue;
            }
            auto wait = std::chrono::duration_cast<steady::duration>(LONGEST_WAIT);
            // Sleeps until the next picture is due, at most 10 ms, so that completion and the
            // sound queue are rechecked.
            if (!ahead_.empty())
                wait = std::min(wait, std::chrono::duration_cast<steady::duration>(
                                          std::chrono::nanoseconds((ahead_.front().position - now) * 100)));
            wake_.wait_for(guard, wait);
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::unique_ptr<media_decoder> decoder_;
    sound_output sound_;
    window_handle window_;
    bool notify_;
    bool running_ = false, quit_ = false;
    bool ended_ = false;      // the decoder has given everything
    bool completed_ = false;  // the end reported
    int64_t stop_ = 0;
    int64_t base_ = 0;  // the position when the clock last started or stopped
    steady::time_point started_;
    std::deque<video_picture> ahead_;
    video_picture shown_;
    uint64_t serial_ = 0;
    std::deque<int> events_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<kvl_video> open_video_file(FILE* file, const std::string& name, window_handle window,
                                           bool notify, std::string& error) {
    std::unique_ptr<media_decoder> decoder = media_decoder::open(file, name, error);
    // The decoder's own error text is left in error.
    if (!decoder) return nullptr;
    return std::make_unique<ffmpeg_video>(std::move(decoder), window, notify);
}
