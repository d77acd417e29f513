#include "formats/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "formats/printable_text.h"
#include "formats/unicode.h"

namespace {

// Reading on top of a binary stream, in text mode (CR LF becomes LF; a lone CR stays) or as it is.
// The stream reads through a large buffer of its own, so that line readers above it rarely come
// down here. `left` bounds what is read of the raw stream: the rest of a file that grows is never
// read.
struct bounded_source {
    FILE* raw;
    off_t left;
    bool text;
    char buffer[1 << 16];
};

// Bytes of `buffer` after its CR LF pairs became LF; a CR at the end looks at the next byte.
size_t to_text(bounded_source& source, char* buffer, size_t got) {
    FILE* raw = source.raw;
    const char* in = buffer;
    const char* const end = buffer + got;
    char* out = buffer;
    while (const char* cr = static_cast<const char*>(std::memchr(in, '\r', size_t(end - in)))) {
        if (out != in) std::memmove(out, in, size_t(cr - in));
        out += cr - in;
        in = cr + 1;
        if (in < end) {
            if (*in != '\n') *out++ = '\r';
            continue;
        }
        // The block ends on a CR: whether it ends a line depends on the next byte.
        const int next = source.left > 0 ? fgetc(raw) : EOF;
        *out++ = next == '\n' ? '\n' : '\r';
        if (next == '\n') --source.left;
        if (next != '\n' && next != EOF) ungetc(next, raw);
    }
    if (out != in) std::memmove(out, in, size_t(end - in));
    out += end - in;
    return size_t(out - buffer);
}

ssize_t bounded_read(void* cookie, char* buffer, size_t size) {
    bounded_source* source = static_cast<bounded_source*>(cookie);
    FILE* raw = source->raw;
    if (off_t(size) > source->left) size = size_t(source->left);
    const size_t got = size == 0 ? 0 : fread(buffer, 1, size, raw);
    if (got == 0) return ferror(raw) ? -1 : 0;
    source->left -= off_t(got);
    return ssize_t(source->text ? to_text(*source, buffer, got) : got);
}

// A seek keeps the bound where it was in the file.
int bounded_seek(void* cookie, off64_t* offset, int whence) {
    bounded_source* source = static_cast<bounded_source*>(cookie);
    const off_t before = ftello(source->raw);
    if (fseeko(source->raw, *offset, whence) != 0) return -1;
    *offset = ftello(source->raw);
    source->left = std::max<off_t>(0, source->left - (*offset - before));
    return 0;
}

int bounded_close(void* cookie) {
    bounded_source* source = static_cast<bounded_source*>(cookie);
    const int result = fclose(source->raw);
    delete source;
    return result;
}

FILE* as_bounded_reader(FILE* raw, bool text, off_t limit = std::numeric_limits<off_t>::max()) {
    const cookie_io_functions_t functions{bounded_read, nullptr, bounded_seek, bounded_close};
    // The buffer is left as it is: stdio fills it before reading from it.
    bounded_source* source = new bounded_source;
    source->raw = raw;
    source->left = limit;
    source->text = text;
    FILE* stream = fopencookie(source, "r", functions);
    if (!stream) {
        fclose(raw);
        delete source;
        return nullptr;
    }
    setvbuf(stream, source->buffer, _IOFBF, sizeof source->buffer);
    return stream;
}

void skip_byte_order_mark(FILE* file) {
    unsigned char bom[3];
    if (fread(bom, 1, 3, file) == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) return;
    clearerr(file);
    fseek(file, 0, SEEK_SET);
}

// "\" taken as "/".
std::string native_path(const char* path) {
    std::string native(path);
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

const char* kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// Why the file open as `fd` is not read; "" when it is.
std::string refusal(const struct stat& info, const file_kind& kind) {
    if (!S_ISREG(info.st_mode)) return std::string("it is ") + kind_of(info.st_mode) + ", not " + kind.noun;
    if (uintmax_t(info.st_size) > kind.limit)
        return "it holds " + std::to_string(info.st_size) + " bytes, more than the " +
               std::to_string(kind.limit) + " " + kind.noun + " may hold";
    return {};
}

}  // namespace

FILE* fopen_utf8(const char* path, const char* mode) {
    if (!path || !mode || !is_valid_utf8(path) || !is_valid_utf8(mode)) return nullptr;
    const std::string native = native_path(path);

    // As on the system the data files come from, a mode without "b" is text mode.
    const bool text_mode = std::strchr(mode, 'b') == nullptr;
    std::string binary_mode;
    for (const char* c = mode; *c; ++c)
        if (*c != 't') binary_mode += *c;
    if (binary_mode.find('b') == std::string::npos) binary_mode += 'b';

    FILE* file = std::fopen(native.c_str(), binary_mode.c_str());
    if (!file) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        fclose(file);
        return nullptr;
    }
    skip_byte_order_mark(file);
    const bool reading_only = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
    if (text_mode && reading_only) return as_bounded_reader(file, true);
    return file;
}

FILE* open_named_file(const std::string& path, const file_kind& kind, std::string& why) {
    why.clear();
    if (!is_valid_utf8(path)) {
        why = "the name is no UTF-8 text";
        errno = 0;
        return nullptr;
    }
    const std::string native = native_path(path.c_str());
    // A device is not even opened: opening some does something. What is opened is looked at again,
    // in case the name was given to something else in between.
    if (struct stat named; stat(native.c_str(), &named) == 0 && !(why = refusal(named, kind)).empty()) {
        errno = 0;
        return nullptr;
    }
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    const bool status = fstat(fd, &info) == 0;
    if (status) why = refusal(info, kind);
    FILE* raw = status && why.empty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0
                    ? fdopen(fd, "rb")
                    : nullptr;
    if (!raw) {
        const int error = why.empty() ? errno : 0;
        if (why.empty()) why = std::strerror(error);
        close(fd);
        errno = error;
        return nullptr;
    }
    if (kind.text) skip_byte_order_mark(raw);
    const off_t limit = kind.limit > uintmax_t(std::numeric_limits<off_t>::max())
                            ? std::numeric_limits<off_t>::max()
                            : off_t(kind.limit) - ftello(raw);
    // The reader closes the raw stream when it cannot be made.
    FILE* file = as_bounded_reader(raw, kind.text, limit);
    if (!file) why = std::strerror(errno);
    return file;
}

std::optional<std::string> read_named_file(const std::string& path, const file_kind& kind, std::string& why) {
    const unique_file file{open_named_file(path, kind, why)};
    if (!file) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, n);
    if (std::ferror(file.get())) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

void report_unopened(const std::string& path, const char* lacking) {
    std::fprintf(stderr, "Cannot open %s: %s\n", printable_text(path, 400).c_str(), lacking);
}

void report_unopened(const std::string& path, const std::string& why, const char* lacking) {
    std::fprintf(stderr, "Cannot open %s: %s: %s\n", printable_text(path, 400).c_str(), why.c_str(), lacking);
}

void report_unopened(const std::string& named_by, const std::string& path, const std::string& why,
                     const char* lacking) {
    if (named_by.empty()) return report_unopened(path, why, lacking);
    std::fprintf(stderr, "%s: Cannot open %s: %s: %s\n", printable_text(named_by, 400).c_str(),
                 printable_text(path, 400).c_str(), why.c_str(), lacking);
}

unique_file open_or_report(const std::string& path, const file_kind& kind, const char* lacking) {
    std::string why;
    unique_file file(open_named_file(path, kind, why));
    if (!file) report_unopened(path, why, lacking);
    return file;
}

unique_file open_if_present(const std::string& path, const file_kind& kind, const char* lacking) {
    std::string why;
    unique_file file(open_named_file(path, kind, why));
    if (!file && errno != ENOENT) report_unopened(path, why, lacking);
    return file;
}
