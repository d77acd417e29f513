#include "formats/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>

#include "formats/unicode.h"

namespace {

// Counted by any thread that replaces a file; atomic.
std::atomic<unsigned> files_made{0};

std::string system_reason(int error, const char* otherwise) {
    return error != 0 ? std::strerror(error) : otherwise;
}

// The new file beside the target; removed again unless it took the target's place.
class new_file {
  public:
    explicit new_file(const std::string& target) : target_(target) {}
    ~new_file() {
        if (stream_) std::fclose(stream_);
        if (!name_.empty() && !moved_) unlink(name_.c_str());
    }
    new_file(const new_file&) = delete;
    new_file& operator=(const new_file&) = delete;

    bool open(std::string& failure) {
        int fd = -1;
        // A name of this process's own; O_EXCL never takes over a file someone else made.
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            name_ = target_ + "." + std::to_string(getpid()) + "-" + std::to_string(files_made++) + ".tmp";
            fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            failure = system_reason(errno, "no new file could be made");
            name_.clear();
            return false;
        }
        keep_mode_of_target(fd);
        stream_ = fdopen(fd, "wb");
        if (!stream_) {
            failure = system_reason(errno, "no new file could be made");
            ::close(fd);
        }
        return stream_ != nullptr;
    }

    FILE* stream() const { return stream_; }

    // Why the writer gave up: the stream's error when it has one (a full disk makes the encoder
    // fail too), else what the writer threw.
    std::string write_failure(int error, const std::string& thrown) const {
        if (std::ferror(stream_) && error != 0) return std::strerror(error);
        return thrown.empty() ? "the data could not be written" : thrown;
    }

    bool finish(std::string& failure) {
        errno = 0;
        const bool flushed = std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
        const int error = errno;
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        if (flushed && closed) return true;
        failure = system_reason(flushed ? errno : error, "the data could not be written");
        return false;
    }

    bool take_place(std::string& failure) {
        if (std::rename(name_.c_str(), target_.c_str()) != 0) {
            failure = system_reason(errno, "the new file could not take the old one's place");
            return false;
        }
        moved_ = true;
        return true;
    }

  private:
    // A file the user made private stays private.
    void keep_mode_of_target(int fd) const {
        struct stat old;
        if (stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
    }

    std::string target_;
    std::string name_;
    FILE* stream_ = nullptr;
    bool moved_ = false;
};

}  // namespace

bool replace_file(const std::string& path, const std::function<bool(FILE*)>& write, std::string& failure) {
    failure.clear();
    if (path.empty() || !is_valid_utf8(path.c_str())) {
        failure = "the name is not a valid file name";
        return false;
    }
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    new_file file(native);
    if (!file.open(failure)) return false;
    errno = 0;
    bool written = false;
    std::string thrown;
    try {
        written = write(file.stream());
    } catch (const std::exception& e) {
        thrown = e.what();
    }
    if (!written) {
        failure = file.write_failure(errno, thrown);
        return false;
    }
    return file.finish(failure) && file.take_place(failure);
}

void report_unsaved(const std::string& what, const std::string& path, const std::string& failure) {
    std::fprintf(stderr, "%s could not be saved to %s: %s\n", what.c_str(), path.c_str(), failure.c_str());
}
