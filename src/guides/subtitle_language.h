#pragma once
// Captions across a language change. The change reads the program's command sets again in the new
// language but runs none of them, so the texts their SetSubtitle commands wrote would stay in the
// language left. Before the reload each window's text is traced to the command that gave it (the
// window notes where that command was written as it runs, so a set that never ran is never taken for
// it); after it, the command in the same place of the sets read again gives the window its text in
// the new language, as a start in that language would have left it. A text no command of the program wrote
// (typed, or from a state file) stays as it is.
#include <string>
#include <vector>

struct subtitle_text_source {
    std::string window;  // its key
    std::string list;    // the set, sequence step or menu set holding the command
    int from_end = 0;    // which of that list's texts for the window, counted back from the last
};

// Both take the command-table and scene locks, which the caller may hold already.
std::vector<subtitle_text_source> find_subtitle_text_sources();
// A source whose list or command the sets read again lack leaves its window's text alone.
void retell_subtitle_texts(const std::vector<subtitle_text_source>& sources);
