/*
 * Replaces a file whole. A new file is made beside the target under a name of this process's own,
 * filled by the caller, then flushed, synced, closed and renamed over the target. new_file holds
 * that name and stream and removes the file when it goes out of scope, unless the rename
 * succeeded, so every early return of replace_file leaves the target as it was.
 * remove_leftover_new_files reads the same names back, so writer_of must follow the pattern that
 * new_file::open builds; files_made is shared by all threads.
 */
#include "formats/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

#include "formats/printable_text.h"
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
            // A target "sky/marks.cel" in process 4321, with files_made at 7, gives
            // "sky/marks.cel.4321-7.tmp"; the atomic increment keeps two threads of one process
            // apart.
            name_ = target_ + "." + std::to_string(getpid()) + "-" + std::to_string(files_made++) + ".tmp";
            fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // EEXIST means only that the name is taken, so the next count is tried; any other
            // error, such as a read-only directory, ends the tries at once.
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            failure = system_reason(errno, "no new file could be made");
            // The last name tried belongs to someone else, so it is cleared and the destructor
            // removes nothing.
            name_.clear();
            return false;
        }
        keep_mode_of_target(fd);
        stream_ = fdopen(fd, "wb");
        // No stream owns the descriptor, so it is closed here; name_ is still set, so the
        // destructor removes the empty file.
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
        // errno is used only when the stream's error flag is set, since a writer may fail for
        // reasons that leave errno unrelated.
        if (std::ferror(stream_) && error != 0) return std::strerror(error);
        return thrown.empty() ? "the data could not be written" : thrown;
    }

    bool finish(std::string& failure) {
        errno = 0;
        const bool flushed = std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
        // The flush or sync error is saved before fclose can overwrite errno. fclose runs even
        // after a failed flush, so that the stream is released, and stream_ is cleared so the
        // destructor does not close it again.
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
        // Only an existing regular target lends its mode; otherwise 0666, as the umask leaves it,
        // stands.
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
    // Only std::exception is caught; any other exception leaves through new_file's destructor,
    // which removes the new file.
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

namespace {

// The process id of a name "<file>.<pid>-<n>.tmp" as new_file makes them; 0 for any other name.
long writer_of(const std::string& name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    // For "marks.cel.812-3.tmp" the stem is "marks.cel.812-3": the last '-' splits off "3", and
    // the '.' searched back from it isolates "812", so dots in the file's own name do not matter.
    // An empty pid or count is refused.
    const size_t dash = stem.rfind('-'), dot = stem.rfind('.', dash);
    if (dash == std::string::npos || dot == std::string::npos || dash == dot + 1 || dash + 1 == stem.size())
        return 0;
    const auto all_digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string pid = stem.substr(dot + 1, dash - dot - 1);
    if (!all_digits(pid) || !all_digits(stem.substr(dash + 1)) || pid.size() > 9) return 0;
    return std::stol(pid);
}

bool process_gone(long pid) {
    // Signal 0 is never sent. Only ESRCH proves the process is gone; EPERM means it lives under
    // another user, so its file is kept.
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int remove_leftover_new_files(const std::string& directory) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    int removed = 0;
    std::string first;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const long pid = writer_of(name);
        // This process's own files may be in the middle of a write; the stat in is_regular_file is
        // made last, only for names that passed every other test.
        if (pid <= 0 || pid == getpid() || !process_gone(pid) || !entries->is_regular_file(error)) continue;
        if (unlink(entries->path().c_str()) != 0) continue;
        if (removed++ == 0) first = name;
    }
    if (removed > 0)
        std::fprintf(stderr,
                     "Removed %d new file%s that an ended run left unfinished in %s (the first: %s)\n",
                     removed, removed == 1 ? "" : "s", printable_text(directory, 400).c_str(),
                     printable_text(first, 400).c_str());
    return removed;
}

void report_unsaved(const std::string& what, const std::string& path, const std::string& failure) {
    std::fprintf(stderr, "%s could not be saved to %s: %s\n", what.c_str(), printable_text(path, 400).c_str(),
                 failure.c_str());
}
