#pragma once
// The top-level windows of the test's X server as xdotool lists them: for whole-program runs whose
// message boxes are windows of a process of their own.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> output_lines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* out = popen((command + " 2>/dev/null").c_str(), "r");
    if (!out) return lines;
    std::array<char, 256> line{};
    while (std::fgets(line.data(), int(line.size()), out)) {
        std::string text = line.data();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        lines.push_back(text);
    }
    pclose(out);
    return lines;
}

// The top-level X window of that name, "" while there is none. Asked window by window: a message box
// names itself in UTF-8 only, which a search by name does not match, and has no class (but an empty
// class name matches).
inline std::string top_window_named(const std::string& name) {
    for (const std::string& window : output_lines("xdotool search --maxdepth 1 --classname ''"))
        if (const std::vector<std::string> title = output_lines("xdotool getwindowname " + window);
            !title.empty() && title.front() == name)
            return window;
    return {};
}
