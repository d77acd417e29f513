#include "formats/file_open.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "formats/printable_text.h"
#include "formats/unicode.h"

namespace {

// Text-mode reading on top of a binary stream: CR LF becomes LF; a lone CR stays. The text stream
// reads through a large buffer of its own, so that line readers above it rarely come down here.
struct text_source {
    FILE* raw;
    char buffer[1 << 16];
};

ssize_t text_read(void* cookie, char* buffer, size_t size) {
    FILE* raw = static_cast<text_source*>(cookie)->raw;
    const size_t got = fread(buffer, 1, size, raw);
    if (got == 0) return ferror(raw) ? -1 : 0;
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
        const int next = fgetc(raw);
        *out++ = next == '\n' ? '\n' : '\r';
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

FILE* as_text_reader(FILE* raw) {
    const cookie_io_functions_t functions{text_read, nullptr, text_seek, text_close};
    // The buffer is left as it is: stdio fills it before reading from it.
    text_source* source = new text_source;
    source->raw = raw;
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

}  // namespace

FILE* fopen_utf8(const char* path, const char* mode) {
    if (!path || !mode || !is_valid_utf8(path) || !is_valid_utf8(mode)) return nullptr;
    std::string native(path);
    for (char& c : native)
        if (c == '\\') c = '/';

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

void report_unopened(const std::string& path, const char* lacking) {
    std::fprintf(stderr, "Cannot open %s: %s\n", printable_text(path, 400).c_str(), lacking);
}
