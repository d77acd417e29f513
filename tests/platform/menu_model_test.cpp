/*
 * Checks the menu model. Menus from create_menu hold commands, separators and sub-menus by
 * position, and lookups by id reach into nested sub-menus. Destroying a bar takes its sub-menus
 * with it and detaches it from any window. The model is also used from two threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/menu_bar.h"

namespace {

// A bar with a nested sub-menu: File (1, —, 2), View (Sub (3, 4)).
struct small_bar {
    menu_handle bar = create_menu();
    menu_handle file = create_menu();
    menu_handle view = create_menu();
    menu_handle sub = create_menu();

    small_bar() {
        insert_menu_command(file, 0, 1, "Open");
        insert_menu_command(file, 1, 2, "Exit");
        // Inserting at position 1 puts the separator between Open and Exit; in the sub-menu, Three
        // inserted at 0 goes before Four, giving ids 3 then 4.
        insert_menu_separator(file, 1);
        insert_menu_command(sub, 0, 4, "Four");
        insert_menu_command(sub, 0, 3, "Three");
        insert_submenu(view, 0, sub, "Sub");
        insert_submenu(bar, 0, file, "File");
        // Position 99 is past the end, so View is appended as the bar's second entry; the last
        // argument sets the right_justified flag checked in the first test.
        insert_submenu(bar, 99, view, "View", true);
    }
    // Only the bar is destroyed; the test below expects its sub-menus to go with it.
    ~small_bar() { destroy_menu(bar); }
};

TEST(MenuModel, ItemsStandByPosition) {
    small_bar m;
    const std::vector<menu_entry> file = menu_entries(m.file);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].id, 1);
    EXPECT_EQ(file[1].kind, menu_entry_kind::separator);
    EXPECT_EQ(file[2].text, "Exit");
    EXPECT_EQ(menu_command_ids(m.bar), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(menu_entries(m.bar)[1].right_justified);
}

TEST(MenuModel, ChecksGreysAndTitlesReachNestedItemsById) {
    small_bar m;
    EXPECT_TRUE(check_menu_item(m.bar, 4, true));
    EXPECT_TRUE(enable_menu_item(m.view, 3, false));
    EXPECT_TRUE(set_menu_item_text(m.bar, 2, "Quit"));
    EXPECT_FALSE(check_menu_item(m.file, 4, true));  // not in that menu
    EXPECT_FALSE(check_menu_item(m.bar, 99, true));
    EXPECT_TRUE(find_menu_item(m.sub, 4)->checked);
    EXPECT_TRUE(find_menu_item(m.sub, 3)->greyed);
    EXPECT_EQ(find_menu_item(m.file, 2)->text, "Quit");
}

TEST(MenuModel, DestroyingABarTakesItsSubMenusAndDetachesIt) {
    menu_handle sub = no_menu;
    window_handle window = reinterpret_cast<window_handle>(0x10);
    {
        small_bar m;
        sub = m.sub;
        set_window_menu(window, m.bar);
        EXPECT_EQ(window_menu(window), m.bar);
    }
    EXPECT_FALSE(menu_exists(sub));
    EXPECT_EQ(window_menu(window), no_menu);
    EXPECT_EQ(menu_item_count(sub), 0);
    insert_menu_command(sub, 0, 5, "gone");  // nothing happens to a menu that is gone
    EXPECT_FALSE(menu_exists(sub));
}

// The timer thread rebuilds while the main thread reads: each call holds the model's lock.
TEST(MenuModel, ChangedFromTwoThreads) {
    small_bar m;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            check_menu_item(m.bar, 3, i % 2 == 0);
            set_menu_item_text(m.bar, 4, std::to_string(i));
        }
    });
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(menu_entries(m.sub).size(), 2u);
    writer.join();
    // The writer's last iteration, i = 1999, set this text.
    EXPECT_EQ(find_menu_item(m.bar, 4)->text, "1999");
}

}  // namespace
