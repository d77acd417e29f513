#pragma once
// The UI texts of one language of the default data set, in place of any loaded before.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/ui_strings.h"

inline void use_language(const std::string& id) {
    clear_ui_strings();
    const std::string path = std::string(KVL_SOURCE_DIR) + "/data/locale/ui_strings_" + id + ".txt";
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    load_ui_string_file(file, id);
    std::fclose(file);
}
