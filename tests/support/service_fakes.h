#pragma once
// Recording fakes of the calls that the settings and data readers make of the layers above them;
// install_service_fakes puts them into the seams.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/formats_services.h"

struct recorded_services {
    std::vector<std::pair<std::string, std::string>> ui_strings;  // set_ui_string calls
};

inline recorded_services recorded;

inline void fake_set_ui_string(std::string_view key, std::string_view text) {
    recorded.ui_strings.emplace_back(key, text);
}

inline void install_service_fakes() {
    formats_calls.set_ui_string = fake_set_ui_string;
}
