/*
 * Checks that command records queued at the same time by two threads on a controller all reach a
 * display machine whole and in each thread's own order. Under the controller role, exec_command
 * puts a record on the send queue; take_send_queue hands back those bytes. The test then switches
 * to the display role and decodes the bytes. Handlers registered with set_command_handler fill the
 * two file-level vectors, which the test compares against what each loop issued.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "net/state_archive.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "support/machine_role.h"

namespace {

// Filled only by the display-side handlers, and cleared before decoding so earlier runs leave
// nothing behind.
std::vector<int> title_pages;
std::vector<std::string> selections;

// The main thread and the timer thread execute commands at the same moment on a controller: the
// display machine decodes every record whole, each thread's in the order it issued them.
TEST(RecordThreads, RecordsAppendedByTwoThreadsAllArriveWhole) {
    // Keeps the global handler tables for the test's scope while they are emptied here and
    // refilled for the display side.
    const seam_guard<command_handler_tables> handlers(command_handlers);
    command_handlers = {};
    // Drops anything already queued, so the bytes taken later hold only this test's records.
    take_send_queue();
    constexpr int per_thread = 10000;
    {
        const scoped_machine_role controller(machine_role::controller);
        std::thread timer([] {
            for (int i = 0; i < per_thread; ++i) exec_command(COMMAND_SET_TITLE_PAGE, i);
        });
        for (int i = 0; i < per_thread; ++i) exec_command(COMMAND_ADD_SELECTION, std::to_string(i));
        timer.join();
    }
    // Taken after the join, so both loops' 10000 records each are in it.
    const std::vector<uint8_t> queued = take_send_queue();

    const scoped_machine_role display(machine_role::display_machine);
    title_pages.clear();
    selections.clear();
    set_command_handler<int>(COMMAND_SET_TITLE_PAGE, [](const int& page) { title_pages.push_back(page); });
    set_command_handler<std::string>(COMMAND_ADD_SELECTION,
                                     [](const std::string& key) { selections.push_back(key); });
    kvl_archive archive = archive_from_bytes(queued.data(), queued.size());
    decode_state_archive(archive);
    ASSERT_EQ(title_pages.size(), size_t(per_thread));
    ASSERT_EQ(selections.size(), size_t(per_thread));
    for (int i = 0; i < per_thread; ++i) {
        // Order is checked within each kind only: the timer thread's i-th page must be i and the
        // main thread's i-th selection the text of i, however the two kinds interleave.
        ASSERT_EQ(title_pages[size_t(i)], i);
        ASSERT_EQ(selections[size_t(i)], std::to_string(i));
    }
}

}  // namespace
