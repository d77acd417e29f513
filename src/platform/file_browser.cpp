/*
 * Builds a modal file dialog on std::filesystem. show_file_dialog parses the request into filters
 * and a start directory and keeps them in a shared browser_state. That state goes to open_dialog,
 * whose draw callback runs draw_browser once per frame. Drawing lists the directory and takes a
 * name and a filter. OK, Enter or an activated file row then goes through confirm, which enters
 * typed directories, adds the filter's extension, checks that a file to open exists and asks
 * before overwriting. Each way out ends in browser_state::answer, which calls done at most once,
 * so later closes report nothing more.
 */
#include "platform/file_browser.h"

#include <algorithm>
#include <memory>

#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/ui_glyphs.h"

namespace {

// Only ASCII letters are folded; other bytes, such as UTF-8 sequences, are compared as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Greedy match with backtracking to the last '*': star keeps that star's place and resume the name
// position it began at, and each mismatch lets the star take one more character. For "*.png"
// against "a.png", '.' fails against 'a', so the star takes "a" and the rest matches.
bool wildcard_match(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// "*.jpg; *.jpeg;" gives {"*.jpg", "*.jpeg"}. The loop runs while start <= size, so the piece
// after the last ';' is read too, and empty or all-space pieces are dropped.
std::vector<std::string> split_patterns(std::string_view list) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= list.size()) {
        // With no ';' left, find gives npos and min turns it into the end of the list.
        const size_t end = std::min(list.find(';', start), list.size());
        std::string_view piece = list.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (!piece.empty()) patterns.emplace_back(piece);
        start = end + 1;
    }
    return patterns;
}

// Shared by the dialog's draw and cancel closures and the overwrite question's callback, so it
// lives until the last of them is gone. filter indexes both filters and filter_names, which hold
// the same order.
struct browser_state {
    file_dialog_request request;
    std::vector<file_filter> filters;
    std::vector<std::string> filter_names;
    int filter = 0;
    std::filesystem::path directory;
    std::string directory_text;
    std::vector<file_browser_entry> entries;
    std::string file_name;
    bool answered = false;

    // The names go to the UI font as they are listed, so that the rows draw with their own glyphs
    // from the frame that first shows them.
    void refresh() {
        // With no filters every file is listed; otherwise filter must be a valid index, which the
        // combo keeps it.
        entries = list_directory(directory, filters.empty() ? nullptr : &filters[size_t(filter)]);
        directory_text = directory.string();
        note_ui_text(directory_text);
        for (const file_browser_entry& e : entries) note_ui_text(e.name);
    }
    void answer(const std::string& path, int index) {
        // The first answer wins: a Cancel or close after a confirmed path reports nothing more.
        if (answered) return;
        answered = true;
        if (request.done) request.done(path, index);
    }
};

// weakly_canonical folds ".." away, so going up from /a/b gives /a. A path that fails to resolve,
// or is not a directory, leaves the current directory and its list as they were.
void enter_directory(browser_state& s, const std::filesystem::path& to) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(to, error);
    if (error || !std::filesystem::is_directory(canonical, error)) return;
    s.directory = canonical;
    s.refresh();
}

// A caller that gave no text for the box still has the file named.
std::string naming(const std::function<std::string(const std::string&)>& text, const std::string& file_name) {
    return text ? text(file_name) : file_name;
}

// True when the dialog closes with this path. A save over a file asks first; the dialog closes
// once Yes is the answer.
bool confirm(const std::shared_ptr<browser_state>& state) {
    // Nothing happens on an empty name. A relative name is taken inside the listed directory, and
    // a name that is a directory is entered and the field cleared instead of closing. For a save,
    // ask_may_write answers at once when no file is there, so the dialog closes now. Otherwise the
    // box answers on a later frame and draw_browser closes when it sees answered.
    browser_state& s = *state;
    if (s.file_name.empty()) return false;
    std::filesystem::path path(s.file_name);
    if (path.is_relative()) path = s.directory / path;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        enter_directory(s, path);
        s.file_name.clear();
        return false;
    }
    if (!s.filters.empty()) {
        const file_filter& filter = s.filters[size_t(s.filter)];
        // Saving "pic" under a "*.png" filter gives "pic.png"; opening looks for "pic.png" first,
        // as file_to_open shows.
        path = s.request.save ? std::filesystem::path(with_filter_extension(path.string(), filter))
                              : file_to_open(path, filter);
    }
    const file_browser_words& words = s.request.words;
    // A missing file to open shows a box and keeps the dialog open for another name.
    if (!s.request.save && !std::filesystem::exists(path, error)) {
        open_message_box({.text = naming(words.not_found, path.filename().string()),
                          .caption = s.request.title,
                          .words = words.box},
                         nullptr);
        return false;
    }
    if (!s.request.save) {
        s.answer(path.string(), s.filter + 1);
        return true;
    }
    const int index = s.filter + 1;
    // The lambda holds the shared state and its own copy of the path, so a Yes that comes after
    // the dialog has closed still has something to answer through.
    ask_may_write(path, s.request.title, words, [state, path, index](bool yes) {
        if (yes) state->answer(path.string(), index);
    });
    // True only when the callback above already ran, which happens when no file was there.
    return s.answered;
}

// Small enough to leave the middle of a window of 1024 by 640 pixels in sight beside and below it.
constexpr float DIALOG_WIDTH = 420;
constexpr float LIST_HEIGHT = 120;
// The label column and the field together take 400 of the dialog's 420.
constexpr float LABEL_WIDTH = 90;
constexpr float FIELD_WIDTH = 310;
constexpr float BUTTON_WIDTH = 80;

// Returns true when a file row was activated. Rows that are only picked copy their name into the
// field. Directory changes wait until the list has ended, because refresh replaces s.entries,
// which the loop is iterating.
bool draw_entries(browser_state& s) {
    dialog_begin_list("##files", LIST_HEIGHT);
    bool go_up = false;
    bool activated = false;
    if (dialog_list_row("..", false, activated) && activated) go_up = true;
    std::filesystem::path enter;
    bool chosen = false;
    for (const file_browser_entry& e : s.entries) {
        const std::string text = e.directory ? "[" + e.name + "]" : e.name;
        // A file row shows as selected when its name equals the field's text, so typing a listed
        // name highlights its row.
        if (!dialog_list_row(text, !e.directory && e.name == s.file_name, activated)) continue;
        if (e.directory) {
            if (activated) enter = s.directory / e.name;
        } else {
            s.file_name = e.name;
            chosen = activated;
        }
    }
    dialog_end_list();
    // The root's parent is the root itself, so ".." there stays put.
    if (go_up) enter_directory(s, s.directory.parent_path());
    if (!enter.empty()) enter_directory(s, enter);
    return chosen;
}

// False when the dialog closes.
bool draw_browser(const std::shared_ptr<browser_state>& state) {
    browser_state& s = *state;
    // Answered by the question before a save over a file.
    if (s.answered) return false;
    dialog_text(s.directory_text);
    bool ok = draw_entries(s);
    const file_browser_words& words = s.request.words;
    dialog_label(words.name_label);
    dialog_same_line(LABEL_WIDTH);
    dialog_text_field("##name", s.file_name, FIELD_WIDTH, true);
    dialog_label(words.type_label);
    dialog_same_line(LABEL_WIDTH);
    // A new filter re-lists the directory, so only files matching it show.
    if (dialog_combo("##filter", s.filter_names, s.filter, FIELD_WIDTH)) s.refresh();
    // The button comes first in the chain so that it is drawn every frame; putting it after a true
    // operand would skip drawing it.
    ok = dialog_button(words.ok, BUTTON_WIDTH) || dialog_enter_pressed() || ok;
    dialog_same_line();
    if (dialog_button(words.cancel, BUTTON_WIDTH)) {
        // Cancel reports -1 itself; the wrapper's answer on close then does nothing.
        s.answer({}, -1);
        return false;
    }
    // The dialog stays open unless confirm closed it.
    return !(ok && confirm(state));
}

}  // namespace

void ask_may_write(const std::filesystem::path& path, const std::string& title,
                   const file_browser_words& words, const std::function<void(bool)>& then) {
    std::error_code error;
    // A path whose existence cannot be checked also counts as free to write, and then runs before
    // this returns.
    if (!std::filesystem::exists(path, error)) {
        then(true);
        return;
    }
    open_message_box({.text = naming(words.replace_question, path.filename().string()),
                      .caption = title,
                      .words = words.box,
                      .buttons = message_box_buttons::yes_no,
                      .icon = message_box_icon::warning,
                      .default_button = 1},
                     [then](message_box_answer answer) { then(answer == message_box_answer::yes); });
}

// The two-character "\0" marks split the text into pieces, which pair up as description and
// pattern list. "Images\0*.png;*.jpg\0All\0*\0\0" gives pieces Images, "*.png;*.jpg", All, * and
// an empty one, so two filters. A last piece without a pattern list falls outside the pair loop.
std::vector<file_filter> parse_filter_list(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t i = 0; i < text.size(); ++i) {
        // This is a backslash followed by the digit 0 in the text, not a NUL byte.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '0') {
            pieces.push_back(piece);
            piece.clear();
            ++i;
        } else {
            piece += text[i];
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    std::vector<file_filter> filters;
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        // An empty description ends the list even if more pieces follow.
        if (pieces[i].empty()) break;  // the list's closing terminator
        filters.push_back({pieces[i], split_patterns(pieces[i + 1])});
    }
    return filters;
}

bool matches_filter(std::string_view file_name, const file_filter& filter) {
    // A filter with no patterns matches no file.
    return std::any_of(filter.patterns.begin(), filter.patterns.end(),
                       [file_name](const std::string& p) { return wildcard_match(p, file_name); });
}

std::string with_filter_extension(const std::string& file_name, const file_filter& filter) {
    if (filter.patterns.empty() || std::filesystem::path(file_name).has_extension()) return file_name;
    const std::string& pattern = filter.patterns.front();
    // Only a first pattern of the form "*.ext" with no other wildcard gives an extension. "*.*" or
    // "*" leave the name as typed, as does a name that already has one, such as "pic.jpg".
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
        pattern.find_first_of("*?", 2) != std::string::npos)
        return file_name;
    return file_name + pattern.substr(1);
}

std::filesystem::path file_to_open(const std::filesystem::path& typed, const file_filter& filter) {
    const std::filesystem::path named = with_filter_extension(typed.string(), filter);
    std::error_code error;
    if (std::filesystem::exists(named, error)) return named;
    // When neither name exists the one with the extension is returned, so the not-found box names
    // the file a save would have written.
    return std::filesystem::exists(typed, error) ? typed : named;
}

std::vector<file_browser_entry> list_directory(const std::filesystem::path& directory,
                                               const file_filter* filter) {
    std::vector<file_browser_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(directory,
                                           std::filesystem::directory_options::skip_permission_denied, error);
    if (error) return entries;
    for (const auto& item : it) {
        const std::string name = item.path().filename().string();
        // An entry whose type cannot be read counts as a file and goes through the filter.
        const bool is_directory = item.is_directory(error);
        if (!is_directory && filter && !matches_filter(name, *filter)) continue;
        entries.push_back({name, is_directory});
    }
    std::sort(entries.begin(), entries.end(), [](const file_browser_entry& a, const file_browser_entry& b) {
        // Directories sort before files; names compare by byte, so capitals come before lower
        // case.
        return a.directory != b.directory ? a.directory : a.name < b.name;
    });
    return entries;
}

void show_file_dialog(file_dialog_request request) {
    auto state = std::make_shared<browser_state>();
    // Parsed before the request is moved into the state below, while request still holds the
    // filter text.
    state->filters = parse_filter_list(request.filter_text);
    for (const file_filter& f : state->filters) state->filter_names.push_back(f.description);
    std::error_code error;
    // If the current directory cannot be read, the path stays empty and the list starts empty.
    state->directory = request.directory.empty() ? std::filesystem::current_path(error) : request.directory;
    state->request = std::move(request);
    state->refresh();
    open_dialog({.title = state->request.title,
                 .modal = true,
                 .width = DIALOG_WIDTH,
                 .at_corner = true,
                 .draw =
                     [state] {
                         const bool open = draw_browser(state);
                         // Any close through drawing reaches answer. After a confirm or Cancel
                         // this does nothing; otherwise the caller gets -1.
                         if (!open) state->answer({}, -1);
                         return open;
                     },
                 .cancel = [state] { state->answer({}, -1); }});
}
