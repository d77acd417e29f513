/*
 * Loads a language's caution page and end credits into language_texts and records its title image
 * name. load_language_texts_command copies the file names under the scene lock and reads and
 * parses both files with no lock held. It then takes the lock again only to move the results in.
 * The title image is not read here: a changed name only sets title_image_stale.
 */
#include "script/language_texts.h"

#include <mutex>
#include <optional>
#include <utility>

#include "formats/file_open.h"
#include "formats/locks.h"
#include "formats/paths.h"
#include "gfx/languages.h"

// Shared with the title pages; every write below happens under scene_lock().
language_text_pages language_texts;

namespace {

struct page_files {
    std::string caution_text, end_credits, title_image;
    std::string caution_named_at, credits_named_at, title_named_at;
};

// False when the language list has no such entry.
bool files_of_language(int index, page_files& files) {
    const std::lock_guard lock(scene_lock());
    const std::vector<language>& list = language_list();
    if (index < 0 || size_t(index) >= list.size()) return false;
    const language& l = list[size_t(index)];
    files = {l.caution_text,
             l.end_credits,
             l.title_image,
             where_named(l, l.caution_text),
             where_named(l, l.end_credits),
             where_named(l, l.title_image)};
    return true;
}

// The whole file; false, with a line naming `named_at`, when it does not open or is refused.
bool read_locale_file(const std::string& name, const std::string& named_at, const char* lacking,
                      std::string& text) {
    // An empty name means the language has no such page: false with no report.
    if (name.empty()) return false;
    const std::string path = make_path(directories[DIR_LOCALE], name);
    std::string why;
    std::optional<std::string> read = read_named_file(path, TEXT_FILE, why);
    if (!read) {
        report_unopened(named_at, path, why, lacking);
        return false;
    }
    text = std::move(*read);
    return true;
}

// A failed read and a failed parse both leave loaded false; the page is returned either way.
ctext caution_page(const page_files& files, bool& loaded) {
    ctext page;
    std::string text;
    loaded =
        read_locale_file(files.caution_text, files.caution_named_at, "the caution page is not shown", text) &&
        page.parse(text);
    return page;
}

// Unlike the caution page, credits that read but fail to parse are replaced by the one-line page
// "Failed!" and still count as loaded, so that word is what shows.
ctext credits_page(const page_files& files, bool& loaded) {
    ctext page;
    std::string text;
    loaded =
        read_locale_file(files.end_credits, files.credits_named_at, "the end credits are not shown", text);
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
    ctext caution = caution_page(files, caution_loaded);
    ctext credits = credits_page(files, credits_loaded);
    const std::lock_guard lock(scene_lock());
    language_texts.caution_text = std::move(caution);
    language_texts.end_credits = std::move(credits);
    language_texts.caution_loaded = caution_loaded;
    language_texts.credits_loaded = credits_loaded;
    // Reloading the same language keeps the current image and its stale flag; the named-at text
    // changes only together with the name.
    if (files.title_image != language_texts.title_image) {
        language_texts.title_image = files.title_image;
        language_texts.title_image_named_at = files.title_named_at;
        language_texts.title_image_stale = true;
    }
}
