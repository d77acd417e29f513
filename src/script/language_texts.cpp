#include "script/language_texts.h"

#include <mutex>
#include <utility>

#include "formats/file_open.h"
#include "formats/locks.h"
#include "formats/paths.h"
#include "gfx/languages.h"

language_text_pages language_texts;

namespace {

struct page_files {
    std::string caution_text, end_credits, title_image;
};

// False when the language list has no such entry.
bool files_of_language(int index, page_files& files) {
    const std::lock_guard lock(scene_lock());
    const std::vector<language>& list = language_list();
    if (index < 0 || size_t(index) >= list.size()) return false;
    const language& l = list[size_t(index)];
    files = {l.caution_text, l.end_credits, l.title_image};
    return true;
}

// The whole file; false when it does not open.
bool read_locale_file(const std::string& name, std::string& text) {
    if (name.empty()) return false;
    const unique_file file{fopen_in_dir(directories[DIR_LOCALE], name, "rt")};
    if (!file) return false;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, n);
    return true;
}

ctext caution_page(const std::string& name, bool& loaded) {
    ctext page;
    std::string text;
    loaded = read_locale_file(name, text) && page.parse(text);
    return page;
}

ctext credits_page(const std::string& name, bool& loaded) {
    ctext page;
    std::string text;
    loaded = read_locale_file(name, text);
    if (loaded && !page.parse(text)) {
        page.clear();
        page.parse("Failed!");
    }
    return page;
}

}  // namespace

void load_language_texts_command(const int& index) {
    page_files files;
    if (!files_of_language(index, files)) return;
    bool caution_loaded = false, credits_loaded = false;
    ctext caution = caution_page(files.caution_text, caution_loaded);
    ctext credits = credits_page(files.end_credits, credits_loaded);
    const std::lock_guard lock(scene_lock());
    language_texts.caution_text = std::move(caution);
    language_texts.end_credits = std::move(credits);
    language_texts.caution_loaded = caution_loaded;
    language_texts.credits_loaded = credits_loaded;
    if (files.title_image != language_texts.title_image) {
        language_texts.title_image = files.title_image;
        language_texts.title_image_stale = true;
    }
}
