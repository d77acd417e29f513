// The data set's constellation illustrations are read through the one opener: a FIFO, a device, a
// folder, a file over the limit or one that cannot be read in their place is named at once with the
// reason, and no illustration is drawn, as without the file.
#include <gtest/gtest.h>

#include <string>

#include "formats/paths.h"
#include "guides/constellation_illustrations.h"
#include "support/data_set_files.h"
#include "support/scratch_directory.h"

namespace {

TEST(DataSetFiles, IllustrationsAreReadOnlyFromARegularFileWithinTheLimit) {
    const scratch_directory scratch("kvl_guides_data_set_files");
    directory_slot data;
    set_directory(data, "./");
    const std::string path = make_path(data, "cnst_illust.dat");
    expect_refused_as_missing({path, BINARY_CATALOGUE_FILE, [&] { load_constellation_illustrations(data); },
                               cannot_open(path, "no constellation illustration is drawn"), true,
                               [] { return illustration_map.empty(); }});
}

}  // namespace
