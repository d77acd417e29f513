#pragma once
// In-memory text streams, fixture paths and temporary files for the readers' tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

class text_stream {
  public:
    explicit text_stream(std::string text)
        : text_(std::move(text)), file_(fmemopen(text_.data(), text_.size(), "r")) {}
    ~text_stream() {
        if (file_) std::fclose(file_);
    }
    text_stream(const text_stream&) = delete;
    text_stream& operator=(const text_stream&) = delete;
    FILE* get() const { return file_; }

  private:
    std::string text_;
    FILE* file_;
};

inline std::string fixture_path(const char* name) {
    return std::string(KVL_FIXTURES_DIR) + "/app/" + name;
}

// Writes `content` to a file of that name in `directory` (a scratch_directory's, which goes with
// it); returns its path.
inline std::string write_file_in(const std::filesystem::path& directory, const std::string& name,
                                 const std::string& content) {
    const std::string path = (directory / name).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
    return path;
}

// The bytes of a file; empty when it does not open.
inline std::string file_bytes(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}
