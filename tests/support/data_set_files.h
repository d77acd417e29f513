#pragma once
// The files of fixed names that the data set's loaders read: each unusable file of the kind (a FIFO
// no one writes to, a link to /dev/zero, a folder, a file over the limit, one that cannot be read)
// put in turn where the loader looks, and the loader run as the program runs it. Each must come
// back at once, name its file and the reason, and leave what a missing file leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/unusable_files.h"

struct fixed_file_load {
    std::string path;  // as the loader names it
    file_kind kind;
    std::function<void()> load;
    // What is printed for a file that does not open for the reason `why`.
    std::function<std::string(const std::string& why)> line;
    bool named_when_missing;  // else a missing file is skipped quietly
    // True when what the loader keeps is what a missing file leaves; none when nothing tells.
    std::function<bool()> as_missing;
    bool among_other_lines = false;  // the loader prints more: the line must be there once
};

// The usual line: "Cannot open <path>: <why>: <lacking>".
inline std::function<std::string(const std::string&)> cannot_open(const std::string& path,
                                                                  const std::string& lacking) {
    return [path, lacking](const std::string& why) {
        return "Cannot open " + path + ": " + why + ": " + lacking + "\n";
    };
}

inline void expect_printed(const fixed_file_load& c, const std::string& printed, const std::string& line) {
    if (!c.among_other_lines) {
        EXPECT_EQ(printed, line);
        return;
    }
    const size_t at = printed.find(line);
    EXPECT_TRUE(at != std::string::npos && printed.find(line, at + 1) == std::string::npos)
        << "not named once: " << line << "\n"
        << printed;
}

inline void expect_refused_as_missing(const fixed_file_load& c) {
    namespace fs = std::filesystem;
    SCOPED_TRACE(c.path);
    fs::remove_all(c.path);
    testing::internal::CaptureStderr();
    c.load();
    const std::string printed = testing::internal::GetCapturedStderr();
    if (c.named_when_missing)
        expect_printed(c, printed, c.line("No such file or directory"));
    else
        EXPECT_EQ(printed, "");
    EXPECT_TRUE(!c.as_missing || c.as_missing()) << "what a missing file leaves";

    const fs::path made = fs::path(c.path).parent_path() / "unusable_files";
    fs::create_directories(made);
    for (const unusable_file& file :
         make_unusable_files(made, "", fs::path(c.path).extension().string(), c.kind)) {
        SCOPED_TRACE(file.name);
        fs::rename(made / file.name, c.path);
        std::string refused;
        const bool at_once = done_without_waiting(
            [&] {
                const reading_as_nobody nobody(file.unreadable);
                testing::internal::CaptureStderr();
                c.load();
                refused = testing::internal::GetCapturedStderr();
            },
            c.path);
        EXPECT_TRUE(at_once) << "the loader waited";
        expect_printed(c, refused, c.line(file.why));
        EXPECT_TRUE(!c.as_missing || c.as_missing()) << "the loader kept more than a missing file leaves";
        fs::remove_all(c.path);
    }
    fs::remove_all(made);
}
