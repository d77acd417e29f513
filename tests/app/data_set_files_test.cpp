// The planets' ephemeris, which the loading sequence opens itself, is read through the one opener: a
// FIFO, a device, a folder, a file over the limit or one that cannot be read in its place is named at
// once with the reason, and the planets go on without it, as when it is missing.
#include <gtest/gtest.h>

#include "app/loading_sequence.h"
#include "core/cf96_ephemeris.h"
#include "support/data_set_files.h"
#include "support/scratch_directory.h"

namespace {

TEST(DataSetFiles, TheEphemerisIsReadOnlyFromARegularFileWithinTheLimit) {
    const scratch_directory scratch("kvl_app_data_set_files");
    int read = -1;
    // The data set may leave it out.
    expect_refused_as_missing({"./cf96.dat", TRAJECTORY_FILE, [&] { read = load_cf96_file("./cf96.dat"); },
                               cannot_open("./cf96.dat", "the planets' positions are computed without it"),
                               false, [&] { return read == 0 && !cf96.loaded; }});
}

}  // namespace
