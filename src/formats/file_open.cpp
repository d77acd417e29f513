#include "formats/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "formats/printable_text.h"
#include "formats/unicode.h"

namespace {

// Text-mode reading on top of a binary stream: CR LF becomes LF; a lone CR stays. The text stream
// reads through a large buffer of its own, so that line readers above it rarely come down here.
// `left` bounds what is read of the raw stream: the rest of a file that grows is never read.
struct text_source {
    FILE* raw;
    off_t left;
    char buffer[1 << 16];
};

ssize_t text_read(void* cookie, char* buffer, size_t size) {
    text_source* source = static_cast<text_source*>(cookie);
    FILE* raw = source->raw;
    if (off_t(size) > source->left) size = size_t(source->left);
    const size_t got = size == 0 ? 0 : fread(buffer, 1, size, raw);
    if (got == 0) return ferror(raw) ? -1 : 0;
    source->left -= off_t(got);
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
        const int next = source->left > 0 ? fgetc(raw) : EOF;
        *out++ = next == '\n' ? '\n' : '\r';
        if (next == '\n') --source->left;
        if (next != '\n' && next != EOF) ungetc(next, raw);
    }
    if (out != in) std::memmove(out, in, size_t(end - in));
    out += end - in;
    return ssize_t(out - buffer);
}

int text_seek(void* cookie, off64_t* offset, int whence) {
    FILE* raw = static_cast<text_source*>(cookie)->raw;
    if (fseeko(raw, *offset, whence) != 0) return -1;
    *offset = ftello(raw);
    return 0;
}

int text_close(void* cookie) {
    text_source* source = static_cast<text_source*>(cookie);
    const int result = fclose(source->raw);
    delete source;
    return result;
}

FILE* as_text_reader(FILE* raw, off_t limit = std::numeric_limits<off_t>::max()) {
    const cookie_io_functions_t functions{text_read, nullptr, text_seek, text_close};
    // The buffer is left as it is: stdio fills it before reading from it.
    text_source* source = new text_source;
    source->raw = raw;
    source->left = limit;
    FILE* text = fopencookie(source, "r", functions);
    if (!text) {
        fclose(raw);
        delete source;
        return nullptr;
    }
    setvbuf(text, source->buffer, _IOFBF, sizeof source->buffer);
    return text;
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
std::string refusal(const struct stat& info, size_t limit) {
    if (!S_ISREG(info.st_mode)) return std::string("it is ") + kind_of(info.st_mode) + ", not a file of text";
    if (off_t(limit) < info.st_size)
        return "it holds " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(limit) +
               " a file of this kind may hold";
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
    if (text_mode && reading_only) return as_text_reader(file);
    return file;
}

FILE* fopen_regular_text(const char* path, size_t limit, std::string& refused) {
    refused.clear();
    if (!path || !is_valid_utf8(path)) {
        errno = EINVAL;
        return nullptr;
    }
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = open(native_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    const bool status = fstat(fd, &info) == 0;
    if (status) refused = refusal(info, limit);
    FILE* raw = status && refused.empty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0
                    ? fdopen(fd, "rb")
                    : nullptr;
    if (!raw) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    skip_byte_order_mark(raw);
    // The text reader closes the raw stream when it cannot be made.
    return as_text_reader(raw, off_t(limit) - ftello(raw));
}

void report_unopened(const std::string& path, const char* lacking) {
    std::fprintf(stderr, "Cannot open %s: %s\n", printable_text(path, 400).c_str(), lacking);
}
