/*
 * Checks that state_archive writes the same bytes whatever the machine role and display index, and
 * that it leaves media entries out. It runs the writer under each of the three roles, giving the
 * display machine index 3 and the others 0. It then compares the copies and searches the bytes as
 * text for what must and must not appear.
 */
#include "net/state_dump.h"

#include <gtest/gtest.h>

#include <mutex>

#include "display/onscreen_menus.h"
#include "formats/display_index.h"
#include "formats/locks.h"
#include "script/selection.h"
#include "support/machine_role.h"

namespace {

// The same state gives the same bytes on every role and at every display index; the media paths,
// which differ by machine, are left out.
TEST(StateDump, TheSameStateGivesTheSameBytesOnEveryRole) {
    replace_selection({"PLNT_MARS"});
    {
        const std::lock_guard lock(scene_lock());
        media_list.resize(1);
        media_list[0].title = "Film";
        media_list[0].file_path = "mine.mp4";
    }
    std::vector<std::vector<uint8_t>> archives;
    for (machine_role role :
         {machine_role::stand_alone, machine_role::controller, machine_role::display_machine}) {
        const scoped_machine_role scoped(role);
        // Only the display machine gets a nonzero index, so any field that depended on it would
        // show up as a difference.
        set_own_display_index(role == machine_role::display_machine ? 3 : 0);
        archives.push_back(archive_copy_bytes(state_archive()));
    }
    // Puts the index back before the checks, so a failing assertion leaves later tests at 0.
    set_own_display_index(0);
    EXPECT_EQ(archives[0], archives[1]);
    EXPECT_EQ(archives[0], archives[2]);
    const std::string text(archives[0].begin(), archives[0].end());
    EXPECT_NE(text.find("PLNT_MARS"), std::string::npos);
    // Neither the path nor the title is in the bytes, so the whole media entry is left out, not
    // just its path.
    EXPECT_EQ(text.find("mine.mp4"), std::string::npos);
    EXPECT_EQ(text.find("Film"), std::string::npos);
    clear_selection();
    const std::lock_guard lock(scene_lock());
    media_list.clear();
}

}  // namespace
