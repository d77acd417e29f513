// The colour key of each class of body name, and the text of a name with no string of its own.
#include <gtest/gtest.h>

#include "core/small_body_records.h"
#include "gfx/ui_strings.h"
#include "solar/body_name_styles.h"

namespace {

TEST(BodyNameStyles, EachClassHasItsColourKey) {
    small_object body;
    EXPECT_STREQ(small_object_name_style(body).color_key, "NameSmallObject");
    body.type = 13;
    EXPECT_STREQ(small_object_name_style(body).color_key, "NameInterstellarObject");
    body.dwarf_planet = true;
    EXPECT_STREQ(small_object_name_style(body).color_key, "NameDwarfPlanet") << "the dwarf flag comes first";
    EXPECT_STREQ(planet_name_style(8).color_key, "NameDwarfPlanet");
    EXPECT_STREQ(planet_name_style(4).color_key, "NameObject");
    EXPECT_STREQ(satellite_name_style(true).color_key, "NameSpecialObject");
    EXPECT_STREQ(satellite_name_style(false).color_key, "NameSatellite");
}

TEST(BodyNameText, AMissingTextIsTheKey) {
    clear_ui_strings();
    EXPECT_EQ(ui_text("SUN"), "SUN");
    set_ui_text("SUN", "Sun");
    EXPECT_EQ(ui_text("SUN"), "Sun");
    clear_ui_strings();
}

}  // namespace
