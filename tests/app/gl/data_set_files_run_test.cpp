// The real program started on a copy of the default data set in which a catalogue and a map, both of
// which the show goes on without, are FIFOs that no process writes to: each is named once with the
// reason, and the first frame still shows the view (read back from the X server's screen) instead of
// the start waiting for a writer.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/first_frame_stop.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/screen_picture.h"
#include "support/text_counts.h"

namespace {

namespace fs = std::filesystem;

const struct {
    const char* file;
    const char* line;
} fifos[] = {
    {"KESO.dat", "Cannot open ./KESO.dat: it is a FIFO, not a catalogue: the maser sources are not shown\n"},
    {"H_alpha_intensity_map.dat", "Cannot open ./H_alpha_intensity_map.dat: it is a FIFO, not a map: the "
                                  "Milky Way shows no H-alpha glow\n"},
};

// Links to the built data set but for the FIFOs; the window in the upper left corner, clear of the
// splash window in the middle of the screen.
void make_data_set(const fs::path& target) {
    link_default_data(target);
    write_corner_window_settings(target);
    for (const auto& f : fifos) {
        fs::remove(target / f.file);
        ASSERT_EQ(mkfifo((target / f.file).c_str(), 0644), 0) << f.file;
    }
}

TEST(UnusableDataFiles, FifosInPlaceOfACatalogueAndAMapAreNamedOnceAndTheViewDraws) {
    KVL_NEED(default_data_built(), "the default data set");
    ASSERT_TRUE(own_x_display().ready()) << "no Xvfb of its own";
    const scratch_directory scratch("kvl_fifo_data_files");
    ASSERT_NO_FATAL_FAILURE(make_data_set(scratch.path()));
    setenv(STOP_AFTER_FIRST_FRAME_VARIABLE, "1", 1);
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    kovalu_process kovalu(scratch.path());
    const bool drawn = kovalu.wait_stopped(600);
    const std::string log = kovalu.log();
    ASSERT_TRUE(drawn) << "no first frame:\n" << log;
    for (const auto& f : fifos) EXPECT_EQ(count_of(log, f.line), 1u) << f.line << "\n" << log;

    // The view below the menu bar shows the sky: part of it is lit.
    picture screen;
    ASSERT_TRUE(read_screen({0, 0, 480, 300}, screen));
    int lit = 0;
    for (int y = 30; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) lit += screen.level(x, y) > 40;
    EXPECT_GT(lit, screen.width() * (screen.height() - 30) / 100) << "the view is dark:\n" << log;
}

}  // namespace
