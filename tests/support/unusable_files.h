#pragma once
// The files that a name in a command, a program or a data file may lead to and that no reader may
// wait on or take whole, made beside the good file of the test: a FIFO no one writes to, a link to
// /dev/zero, a folder, a file over the kind's limit (sparse: it takes no room) and one that cannot be
// read. Each comes with the words that open_named_file names it with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "formats/file_open.h"

struct unusable_file {
    std::string name;
    std::string why;
    bool unreadable = false;  // read with reading_as_nobody, as root reads every file
};

// `stem` + each case's name + `extension`, made in `directory`; no over-limit case for a kind
// without a limit.
inline std::vector<unusable_file> make_unusable_files(const std::filesystem::path& directory,
                                                      const std::string& stem, const std::string& extension,
                                                      const file_kind& kind) {
    namespace fs = std::filesystem;
    const std::string noun = kind.noun;
    std::vector<unusable_file> files;
    const auto name = [&](const char* what) { return stem + what + extension; };
    files.push_back({name("fifo"), "it is a FIFO, not " + noun});
    mkfifo((directory / files.back().name).c_str(), 0644);
    files.push_back({name("zero"), "it is a device, not " + noun});
    fs::create_symlink("/dev/zero", directory / files.back().name);
    files.push_back({name("folder"), "it is a folder, not " + noun});
    fs::create_directory(directory / files.back().name);
    if (kind.limit < SIZE_MAX) {
        const std::string bytes = std::to_string(kind.limit + 1);
        files.push_back({name("huge"), "it holds " + bytes + " bytes, more than the " +
                                           std::to_string(kind.limit) + " " + noun + " may hold"});
        std::ofstream(directory / files.back().name).close();
        fs::resize_file(directory / files.back().name, kind.limit + 1);
    }
    files.push_back({name("unreadable"), "Permission denied", true});
    const fs::path unreadable = directory / files.back().name;
    std::ofstream(unreadable) << "x\n";
    fs::permissions(unreadable, fs::perms::none);
    return files;
}

// The files of this thread read as nobody reads them while it lives, when `now` is set and the test
// runs as root, for whom every file reads.
class reading_as_nobody {
  public:
    explicit reading_as_nobody(bool now) : previous_(now && geteuid() == 0 ? setfsuid(65534) : -1) {}
    ~reading_as_nobody() {
        if (previous_ >= 0) setfsuid(uid_t(previous_));
    }
    reading_as_nobody(const reading_as_nobody&) = delete;
    reading_as_nobody& operator=(const reading_as_nobody&) = delete;

  private:
    int previous_;
};

// `load` run on this thread, as the program runs it: one that waits for the FIFO's writer is given
// one after a while by a watcher, so that the test ends and says so. False when the load waited.
inline bool done_without_waiting(const std::function<void()>& load, const std::string& fifo) {
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    bool waited = false;
    std::thread watcher([&] {
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
        waited = true;
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    });
    load();
    finished.set_value();
    watcher.join();
    return !waited;
}

struct unusable_read {
    unusable_file file;
    std::string path;  // as given to the reader
    bool at_once = false;
    std::string printed;  // on stderr
};

// Each unusable file of `kind` made in `directory` (stem and extension as make_unusable_files takes
// them) and given to `read` by its path, as the program reads it.
inline std::vector<unusable_read> read_unusable_files(const std::filesystem::path& directory,
                                                      const std::string& stem, const std::string& extension,
                                                      const file_kind& kind,
                                                      const std::function<void(const std::string&)>& read) {
    std::vector<unusable_read> reads;
    for (const unusable_file& file : make_unusable_files(directory, stem, extension, kind)) {
        unusable_read r{file, (directory / file.name).string(), false, {}};
        r.at_once = done_without_waiting(
            [&] {
                const reading_as_nobody nobody(file.unreadable);
                testing::internal::CaptureStderr();
                read(r.path);
                r.printed = testing::internal::GetCapturedStderr();
            },
            r.path);
        reads.push_back(std::move(r));
    }
    return reads;
}
