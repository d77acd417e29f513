/*
 * Prints each reported problem to stderr under the printable form of the file name, but only the
 * first SHOWN_PROBLEM_LINES of them; later ones only raise the count, and finish sums those up in
 * one line, once.
 */
#include "formats/line_problems.h"

#include <cstdio>

#include "formats/printable_text.h"

line_problems::line_problems(std::string_view file) : file_(printable_text(file, 400)) {}

void line_problems::add(int line, std::string_view what) {
    // The count rises even when nothing prints: five problems print three lines, and finish then
    // reports 2 more.
    if (++count_ > SHOWN_PROBLEM_LINES) return;
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %.*s\n", file_.c_str(), line, int(what.size()), what.data());
    else
        std::fprintf(stderr, "%s: %.*s\n", file_.c_str(), int(what.size()), what.data());
}

void line_problems::finish(std::string_view singular, std::string_view plural) {
    if (finished_) return;
    finished_ = true;
    const int more = count_ - SHOWN_PROBLEM_LINES;
    if (more <= 0) return;
    const std::string_view noun = more == 1 ? singular : plural;
    std::fprintf(stderr, "%s: %d more %.*s like these passed over\n", file_.c_str(), more, int(noun.size()),
                 noun.data());
}
