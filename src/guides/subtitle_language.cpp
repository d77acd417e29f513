#include "guides/subtitle_language.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "guides/subtitles.h"
#include "script/command_set_tables.h"
#include "script/menu_command_sets.h"

namespace {

using string_list = std::vector<std::string>;
// Called with each list's name and commands; true ends the walk.
using list_visitor = std::function<bool(const std::string& name, const command_list& commands)>;

// The program's lists: its command sets, the steps and at-exit lists of its sequences and the sets
// of its menus. A state file's sets are left out: they are not read again in the new language.
void walk_program_lists(const list_visitor& visit) {
    for (const auto& [name, set] : command_set_tables[PROGRAM_SLOT])
        if (visit("set " + name, set.commands)) return;
    for (const auto& [name, sequence] : sequence_tables[PROGRAM_SLOT]) {
        for (size_t step = 0; step < sequence.steps.size(); ++step)
            if (visit("sequence " + name + " step " + std::to_string(step),
                      sequence.steps[step].commands.commands))
                return;
        if (visit("sequence " + name + " at exit", sequence.at_exit.commands)) return;
    }
    for (const auto& [name, set] : menu_command_sets)
        if (visit("menu " + name, set.commands)) return;
}

// A SetSubtitle of a list that gives the window a text: the text and where the command was written.
struct told_text {
    std::string text;
    command_place place;
};

// The list's SetSubtitle commands that give the window a text, in their order.
std::vector<told_text> texts_for_window(const command_list& commands, const std::string& window) {
    std::vector<told_text> texts;
    for (const auto& command : commands) {
        const auto* set = dynamic_cast<const kvl_command<string_list>*>(command.get());
        if (!set || set->id != COMMAND_SET_SUBTITLE || subtitle_window_key(set->value) != window) continue;
        if (std::optional<std::string> text = subtitle_text_item(set->value)) {
            command_place place;
            if (set->source) place = {set->source->file, set->source->line};
            texts.push_back({std::move(*text), std::move(place)});
        }
    }
    return texts;
}

bool same_place(const command_place& a, const command_place& b) {
    return a.line == b.line && a.file == b.file;
}

}  // namespace

std::vector<subtitle_text_source> find_subtitle_text_sources() {
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    std::vector<subtitle_text_source> sources;
    for (const auto& [key, window] : subtitle_windows()) {
        if (window.text_place.file.empty()) continue;
        walk_program_lists([&](const std::string& name, const command_list& commands) {
            const std::vector<told_text> texts = texts_for_window(commands, key);
            for (size_t back = 0; back < texts.size(); ++back)
                if (same_place(texts[texts.size() - 1 - back].place, window.text_place)) {
                    sources.push_back({key, name, int(back)});
                    return true;
                }
            return false;
        });
    }
    return sources;
}

void retell_subtitle_texts(const std::vector<subtitle_text_source>& sources) {
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    subtitle_window_table& windows = subtitle_windows();
    for (const subtitle_text_source& source : sources) {
        const auto window = windows.find(source.window);
        if (window == windows.end()) continue;
        walk_program_lists([&](const std::string& name, const command_list& commands) {
            if (name != source.list) return false;
            const std::vector<told_text> texts = texts_for_window(commands, source.window);
            if (size_t(source.from_end) < texts.size()) {
                const told_text& told = texts[texts.size() - 1 - size_t(source.from_end)];
                window->second.text = told.text;
                window->second.text_place = told.place;
            }
            return true;
        });
    }
}
