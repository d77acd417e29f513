#pragma once
// The scene's location fixtures as a program's files: "sites_a.json" (HARBOUR, CAPE), then "sites_b.json"
// (SUMMIT). The default site, the UI strings and the time zone that landing changes are put back after each
// test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/current_time.h"
#include "gfx/ui_strings.h"
#include "scene/landing_site.h"
#include "scene/locations.h"

inline const std::string location_fixtures = std::string(KVL_FIXTURES_DIR) + "/scene/";

class landing_sites_fixture : public testing::Test {
  protected:
    std::vector<std::string> saved_strings = ui_string_items();
    double saved_zone = time_zone();

    void SetUp() override {
        start_location_files();
        load_location_file(location_fixtures + "sites_a.json", "en");
        load_location_file(location_fixtures + "sites_b.json", "en");
    }
    void TearDown() override {
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        land(DEFAULT_LOCATION_KEY);
        location_list.clear();
        replace_ui_string_table(string_table_of_items(saved_strings));
        set_time_zone(saved_zone);
    }
    // How the tested layer makes a site current, so that the default site comes back the same way.
    virtual void land(const std::string& key) { make_landing_site_current(key); }
};
