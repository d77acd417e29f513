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

FILE* as_bounded_reader(FILE* raw, bool text, off_t limit) {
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

FILE* open_named_file(const std::string& path, const file_kind& kind, open_failure& failure) {
    failure = {};
    if (!is_valid_utf8(path)) {
        failure.why = "the name is no UTF-8 text";
        return nullptr;
    }
    const std::string native = native_path(path.c_str());
    // A device is not even opened: opening some does something. What is opened is looked at again,
    // in case the name was given to something else in between.
    if (struct stat named; stat(native.c_str(), &named) == 0 && !(failure.why = refusal(named, kind)).empty())
        return nullptr;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        failure = {std::strerror(error), error == ENOENT};
        return nullptr;
    }
    struct stat info;
    const bool status = fstat(fd, &info) == 0;
    if (status) failure.why = refusal(info, kind);
    FILE* raw = status && failure.why.empty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0
                    ? fdopen(fd, "rb")
                    : nullptr;
    if (!raw) {
        if (failure.why.empty()) failure.why = std::strerror(errno);
        close(fd);
        return nullptr;
    }
    if (kind.text) skip_byte_order_mark(raw);
    const off_t limit = kind.limit > uintmax_t(std::numeric_limits<off_t>::max())
                            ? std::numeric_limits<off_t>::max()
                            : off_t(kind.limit) - ftello(raw);
    // The reader closes the raw stream when it cannot be made.
    FILE* file = as_bounded_reader(raw, kind.text, limit);
    if (!file) failure.why = std::strerror(errno);
    return file;
}

FILE* open_named_file(const std::string& path, const file_kind& kind, std::string& why) {
    open_failure failure;
    FILE* file = open_named_file(path, kind, failure);
    why = std::move(failure.why);
    return file;
}

std::optional<std::string> read_named_file(const std::string& path, const file_kind& kind,
                                           open_failure& failure) {
    const unique_file file{open_named_file(path, kind, failure)};
    if (!file) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, n);
    if (std::ferror(file.get())) {
        failure.why = std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> read_named_file(const std::string& path, const file_kind& kind, std::string& why) {
    open_failure failure;
    std::optional<std::string> text = read_named_file(path, kind, failure);
    why = std::move(failure.why);
    return text;
}

int64_t stream_bytes_left(FILE* stream) {
    const off_t here = ftello(stream);
    if (here < 0 || fseeko(stream, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(stream);
    if (fseeko(stream, here, SEEK_SET) != 0) return -1;
    return end > here ? int64_t(end - here) : 0;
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
    open_failure failure;
    unique_file file(open_named_file(path, kind, failure));
    if (!file) report_unopened(path, failure.why, lacking);
    return file;
}

unique_file open_if_present(const std::string& path, const file_kind& kind, const char* lacking) {
    open_failure failure;
    unique_file file(open_named_file(path, kind, failure));
    if (!file && !failure.missing) report_unopened(path, failure.why, lacking);
    return file;
}
