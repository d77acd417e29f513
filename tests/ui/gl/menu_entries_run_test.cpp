// Kovalu on a copy of the default data set, in English and then in Japanese: every entry of the
// on-screen menus and of the menu bar shows a name, not a UI key, and every target or view target
// the bar offers is an object the data set holds. A clean clone has no satellites yet: the
// converter's satellite module writes them (it needs no sources).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "display/menu_keyword_tables.h"
#include "display/onscreen_menus.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "platform/menu_bar.h"
#include "platform/messages.h"
#include "script/command_set_tables.h"
#include "script/language_switch.h"
#include "script/menu_command_sets.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

class MenuEntriesRun : public data_copy_run {
  protected:
    MenuEntriesRun() : data_copy_run("kvl_menu_entries_run") {}

    void SetUp() override {
        data_copy_run::SetUp();
        if (std::filesystem::exists("satellites.dat")) return;
        const std::string command = "python3 -c \"import sys; sys.path.insert(0, '" +
                                    std::string(KVL_SOURCE_DIR) +
                                    "/tools'); from default_data import satellites; "
                                    "satellites.write_satellites('satellites.dat')\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the converter wrote no satellites: " << command;
        // Without the minor-body catalogue the loading stops before the galaxies; an empty one holds none.
        if (!std::filesystem::exists("small_objects.dat")) std::ofstream("small_objects.dat");
    }
};

// A text the way a key that has no text is shown: capitals, digits and underscores.
bool looks_like_a_key(const std::string& text) {
    static const std::regex key("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
    return std::regex_match(text, key);
}

bool has_sequence(const std::string& name) {
    for (int i = 0; i < sequence_name_count(PROGRAM_SLOT); ++i)
        if (sequence_name_at(PROGRAM_SLOT, i) == name) return true;
    return false;
}

bool has_command_set(const menu_item2& item) {
    {
        const std::lock_guard lock(command_tables_lock());
        if (menu_command_sets.contains(item.text_key)) return true;
    }
    return lookup_command_set(item.text_key).has_value() || !item.commands.empty();
}

// What is wrong with the on-screen menus, one line each.
std::vector<std::string> onscreen_faults() {
    std::vector<menu2> menus;
    {
        const std::lock_guard lock(scene_lock());
        menus = menu_list;
    }
    std::vector<std::string> faults;
    for (const menu2& menu : menus) {
        if (looks_like_a_key(ui_text(menu.key))) faults.push_back("no title: " + menu.key);
        for (const menu_item2& item : menu.items) {
            const std::string where = menu.key + " > " + item.text_key;
            if (looks_like_a_key(ui_text(item.text_key))) faults.push_back("no text: " + where);
            if (item.kind == ITEM_COMMAND && !has_command_set(item))
                faults.push_back("no command set: " + where);
            if (item.kind == START_SEQUENCE && !has_sequence(item.text_key))
                faults.push_back("no sequence: " + where);
        }
    }
    return faults;
}

void bar_faults(menu_handle menu, const std::string& path, std::vector<std::string>& faults) {
    for (const menu_entry& e : menu_entries(menu)) {
        if (e.kind == menu_entry_kind::separator) continue;
        const std::string where = path + " > " + e.text;
        if (looks_like_a_key(e.text)) faults.push_back("no text: " + where);
        if (e.kind == menu_entry_kind::submenu) {
            bar_faults(e.child, where, faults);
            continue;
        }
        for (const std::map<int, std::string>* rows : {&menu_bar_targets(), &menu_bar_view_targets()})
            if (const auto row = rows->find(e.id); row != rows->end() && find_object_index(row->second) < 0)
                faults.push_back("no object " + row->second + ": " + where);
    }
}

std::vector<std::string> menu_bar_faults() {
    std::vector<std::string> faults;
    const std::lock_guard lock(scene_lock());
    bar_faults(current_menu_bar().bar, "bar", faults);
    return faults;
}

struct language_result {
    std::vector<std::string> onscreen, bar;
    std::vector<int> offered;  // the satellite and Andromeda target ids the bar holds
};

language_result look_at_the_menus() {
    language_result r{onscreen_faults(), menu_bar_faults(), {}};
    for (int id : {12100, 12101, 12102, 12103, 12104, 12105, 12106, 12600})
        if (find_menu_item(current_menu_bar().bar, id)) r.offered.push_back(id);
    return r;
}

TEST_F(MenuEntriesRun, EveryEntryShowsANameAndLeadsToSomethingThatExists) {
    bool finished = false;
    language_result english, japanese;
    const int result = run_kovalu_driven([&, stale = drawn_date()] {
        if (first_frame_drawn(stale)) {
            english = look_at_the_menus();
            exec_mode_option(LANGUAGE, 1);
            // The switch reloads the fonts on the main thread; the bar is made again with it.
            const auto bar_in_japanese = [] {
                const std::vector<menu_entry> top = menu_entries(current_menu_bar().bar);
                return current_lang_id() == "ja" && !language_switch_in_progress() && !top.empty() &&
                       top[0].text == ui_text("MENUB_FILE");
            };
            if (wait_for(bar_in_japanese, 60s)) {
                japanese = look_at_the_menus();
                finished = true;
            }
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(finished) << "the Japanese interface never came";
    const std::vector<int> offered{12100, 12101, 12102, 12103, 12104, 12105, 12106, 12600};
    for (const language_result* r : {&english, &japanese}) {
        const char* language = r == &english ? "English" : "Japanese";
        EXPECT_EQ(r->onscreen, std::vector<std::string>{}) << language;
        EXPECT_EQ(r->bar, std::vector<std::string>{}) << language;
        // The Moon, the moons of Mars and Jupiter and the Andromeda galaxy are in the data set.
        EXPECT_EQ(r->offered, offered) << language;
    }
}

}  // namespace
