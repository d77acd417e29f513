#pragma once
// What a reader of a text file (settings, command files, menus, data lists) cannot use, one line
// each on stderr: "<file>:<line>: <what>; <what was expected>". The first few lines of a file are
// printed as they come; the rest are counted and summed up in one line when the reader is done, so
// a file of junk gives a handful of lines, not thousands.
#include <string>
#include <string_view>

inline constexpr int SHOWN_PROBLEM_LINES = 3;

class line_problems {
  public:
    // `file` as it is to be shown (it is printed safely).
    explicit line_problems(std::string_view file);
    // The line number 0 leaves the number out ("<file>: <what>"). Text of the file in `what` must
    // have gone through printable_text.
    void add(int line, std::string_view what);
    // The count of those not shown, when there are any: "<file>: <n> more lines like these passed
    // over" (or the `noun` given, singular and plural). Once; the reader calls it when done.
    void finish(std::string_view singular = "line", std::string_view plural = "lines");
    int count() const { return count_; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    int count_ = 0;
    bool finished_ = false;
};
