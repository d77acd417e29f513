/*
 * These tests cover a process-wide queue of bytes waiting to be sent. `append_to_send_queue` takes
 * either an archive or a byte vector. `take_send_queue` returns everything appended so far, in
 * order, and empties the queue. Whether anything is queued at all depends on the machine role that
 * `scoped_machine_role` sets for the scope. SetUp and TearDown both take the queue, so bytes left
 * by one test cannot reach the next.
 */
#include "formats/send_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "support/machine_role.h"

namespace {

using bytes = std::vector<uint8_t>;

class SendQueue : public testing::Test {
  protected:
    void SetUp() override { take_send_queue(); }
    void TearDown() override { take_send_queue(); }
};

// Wraps raw bytes in an archive so the archive overload of append can be tested with known
// content.
kvl_archive archive_of(const bytes& content) {
    kvl_archive archive;
    archive_write_bytes(archive, content.data(), content.size());
    return archive;
}

TEST_F(SendQueue, OnlyANetworkedControllerQueuesRecords) {
    const struct {
        machine_role role;
        bool queues;
    } cases[] = {
        {machine_role::stand_alone, false},
        {machine_role::display_machine, false},
        {machine_role::controller, true},
    };
    for (const auto& c : cases) {
        const scoped_machine_role role(c.role);
        // The archive overload and the byte-vector overload go into one queue, and the expected
        // result joins their bytes in append order: 4 then 3, 7 bytes in all.
        append_to_send_queue(archive_of({0x00, 0x00, 0x5B, 0x00}));
        append_to_send_queue(bytes{0x03, 0x00, 0x00});
        EXPECT_EQ(send_queue_empty(), !c.queues) << int(c.role);
        EXPECT_EQ(take_send_queue(), c.queues ? (bytes{0x00, 0x00, 0x5B, 0x00, 0x03, 0x00, 0x00}) : bytes{})
            << int(c.role);
        EXPECT_TRUE(send_queue_empty()) << "taking empties the queue";
    }
}

TEST_F(SendQueue, TheAppendedArchiveKeepsItsBytes) {
    const scoped_machine_role role(machine_role::controller);
    const kvl_archive record = archive_of({0x01, 0x02});
    append_to_send_queue(record);
    // Appending reads the archive without consuming it: the caller's record still holds its two
    // bytes afterwards.
    EXPECT_EQ(archive_copy_bytes(record), (bytes{0x01, 0x02}));
}

// The main thread and the timer thread append at once: every record arrives whole, and each thread's
// records in the order it appended them.
TEST_F(SendQueue, RecordsFromTwoThreadsNeverInterleave) {
    const scoped_machine_role role(machine_role::controller);
    // 3000 stays below 65536, so the two index bytes are enough to number every record of a
    // thread.
    constexpr int per_thread = 3000;
    const auto append_records = [](uint8_t marker) {
        for (int i = 0; i < per_thread; ++i) {
            const uint8_t low = uint8_t(i), high = uint8_t(i >> 8);
            // Each 8-byte record repeats marker, low, high, marker twice, so a record torn by the
            // other thread fails the half-by-half comparison below.
            append_to_send_queue(archive_of({marker, low, high, marker, marker, low, high, marker}));
        }
    };
    std::thread first(append_records, 0xAA), second(append_records, 0xBB);
    first.join();
    second.join();

    const bytes queued = take_send_queue();
    // 2 threads × 3000 records × 8 bytes = 48000 bytes; any lost or partial append changes this
    // count.
    ASSERT_EQ(queued.size(), size_t(2 * per_thread * 8));
    std::map<uint8_t, int> next{{0xAA, 0}, {0xBB, 0}};
    // Stepping by 8 only lines up with record starts if every record arrived whole.
    for (size_t at = 0; at < queued.size(); at += 8) {
        const uint8_t* r = &queued[at];
        ASSERT_TRUE(next.count(r[0])) << "record at " << at;
        const bytes expected_half{r[0], r[1], r[2], r[0]};
        ASSERT_EQ(bytes(r, r + 4), expected_half) << "record at " << at;
        ASSERT_EQ(bytes(r + 4, r + 8), expected_half) << "record at " << at;
        // Rebuilds the index from its two bytes: record 300 holds low 0x2C and high 0x01, and 44 |
        // 1 << 8 = 300. This must match that thread's next expected number, which checks
        // per-thread order.
        ASSERT_EQ(r[1] | r[2] << 8, next[r[0]]++) << "record at " << at;
    }
}

}  // namespace
