// Kovalu run whole on a copy of the default data set whose location file holds a byte that is no
// UTF-8 in a skyline's file name: one line names it with its line and byte, and every landing site
// is there, the program landing at its own initial site, not at the built-in one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "formats/locks.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/stderr_pipe.h"
#include "support/text_counts.h"

namespace {

class LocationFileRun : public default_data_copy_run {
  protected:
    LocationFileRun() : default_data_copy_run("kvl_location_file_run") {}
};

TEST_F(LocationFileRun, AByteThatIsNoUtf8InASkylineNameCostsOnlyThatSkyline) {
    const std::filesystem::path file = std::filesystem::path("program") / "locations.json";
    std::string text = file_bytes(file);
    const std::string name = "\"skyline_day.png\"";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << "the default data set's location file names no day skyline";
    text.replace(at + 4, 1, "\xFF");  // "sky\xFFine_day.png"
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const std::string before = text.substr(0, at + 4);
    const size_t line = size_t(count_of(before, "\n")) + 1;
    const size_t byte = before.size() - (before.rfind('\n') + 1) + 1;
    const size_t sites = count_of(text, "\"Key\"");

    bool drawn = false;
    std::string landed;
    int listed = 0;
    std::string printed;
    {
        stderr_pipe pipe;
        const int result = run_kovalu_driven([&, stale = drawn_date()] {
            drawn = first_frame_drawn(stale);
            const std::lock_guard lock(scene_lock());
            landed = current_landing_site_key();
            listed = location_list.size();
        });
        EXPECT_EQ(result, 0);
        printed = pipe.text();
    }
    EXPECT_NE(
        printed.find("locations.json: the site \"TOKYO\": \"SkylineDay\" file name \"sky\\xFFine_day.png\", "
                     "whose byte 0xFF at line " +
                     std::to_string(line) + ", byte " + std::to_string(byte) +
                     " is no UTF-8; the site is read without it\n"),
        std::string::npos)
        << printed;
    ASSERT_TRUE(drawn) << "no frame was drawn";
    EXPECT_EQ(landed, "TOKYO") << "the program did not land at its initial landing site";
    EXPECT_EQ(size_t(listed), sites);
}

}  // namespace
