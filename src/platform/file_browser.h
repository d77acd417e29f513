#pragma once
// The file dialog in place of the Win32 open and save dialogs: a browser of our own on
// std::filesystem, drawn as a modal dialog (platform/dialogs.h). Its answer comes back through a
// callback once the user confirms or cancels: the path and the 1-based index of the chosen filter,
// or -1 after Cancel. Opening takes existing files only; saving over a file asks first.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

struct file_filter {
    std::string description;
    std::vector<std::string> patterns;  // "*.jpg" and the like, from a ";"-separated list
};

// Pairs of description and pattern list, each closed by the two characters "\0", read to the end of
// the text: a closing "\0" may be missing, and a description without patterns is dropped. A
// backslash before anything else is kept as it stands.
std::vector<file_filter> parse_filter_list(std::string_view text);
// Whether the name matches one of the patterns ("*" and "?" wildcards, letters without case).
bool matches_filter(std::string_view file_name, const file_filter& filter);
// A name typed without an extension gets the filter's first one ("*.png" gives ".png").
std::string with_filter_extension(const std::string& file_name, const file_filter& filter);
// The file an open dialog takes for a typed path: one without an extension is looked up with the
// filter's extension, as saving adds it, and taken as typed only when no such file exists.
std::filesystem::path file_to_open(const std::filesystem::path& typed, const file_filter& filter);

struct file_browser_entry {
    std::string name;
    bool directory = false;
};
// Sub-directories first, then the files that match the filter, each in name order; nothing for a
// directory that cannot be read.
std::vector<file_browser_entry> list_directory(const std::filesystem::path& directory,
                                               const file_filter* filter);

// Every word the dialog and its boxes show, in the caller's language.
struct file_browser_words {
    std::string ok, cancel, name_label, type_label;
    message_box_words box;
    // The box texts that name a file: the question before it is replaced, and the note that a file
    // to open is not there.
    std::function<std::string(const std::string&file_name)> replace_question, not_found;
};

// Before a save over `path`: `then` gets false unless it does not exist or the user lets it be
// replaced (a box titled `title`, No by default). Asked from a dialog's drawing, the box answers later.
void ask_may_write(const std::filesystem::path& path, const std::string& title,
                   const file_browser_words& words, const std::function<void(bool)>& then);

// The dialog opens at the view's top-left corner with the keyboard in its name field: what is typed
// goes there, Enter is OK and Esc is Cancel.
struct file_dialog_request {
    std::string title;
    std::string filter_text;  // as parse_filter_list reads it
    file_browser_words words;
    bool save = false;
    std::filesystem::path directory;  // empty: the current directory
    std::function<void(const std::string& path, int filter_index)> done;
};
void show_file_dialog(file_dialog_request request);
