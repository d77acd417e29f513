#include <gtest/gtest.h>

#include <string>

#include "formats/color_table.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "gfx/label.h"
#include "scene/label_objects.h"

namespace {

class Labels : public testing::Test {
  protected:
    void SetUp() override {
        clear_color_table();
        read_ini_colors(profile_file{});
    }
};

// Loading must not stop on a colour key the table lacks: the label is drawn in red.
TEST_F(Labels, AMissingColourKeyGivesRedInsteadOfAnError) {
    EXPECT_EQ(color_at(label_from({"X", 0, "NoSuchColour"}).color_index), (RGBAf{1, 0, 0, 1}));
    EXPECT_EQ(label_color_of_key("NoSuchKey"), (RGBAf{1, 0, 0, 1}));
    EXPECT_EQ(label_color_of_key("NameObject"), parse_color_value("#00BFFF"));
    EXPECT_THROW(color_of_key("NoSuchKey"), std::invalid_argument);
}

}  // namespace
