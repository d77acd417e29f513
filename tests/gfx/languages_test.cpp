/*
 * Checks how the language list is read from a locale folder: which records of languages.dat and of
 * each definition survive, what a kept language holds, and what the lookups give on an empty list.
 * The list and the chosen language are global, so each test starts from an empty list with the
 * language set to "en" and FreeType started. Each test ends by releasing the font faces and
 * setting the language back to "Default", so no test sees what another loaded.
 */
#include "gfx/languages.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "platform/system.h"

namespace {

// Points a fresh slot at a folder under the fixtures root, so a test names the folder by its
// relative path.
directory_slot fixture_slot(const char* folder) {
    directory_slot slot;
    set_directory(slot, std::string(KVL_FIXTURES_DIR) + "/" + folder);
    return slot;
}

class Languages : public testing::Test {
  protected:
    const directory_slot locale = fixture_slot("gfx/locale");

    void SetUp() override {
        replace_language_list({});
        global_settings.system.language = "en";
        // An ASSERT in SetUp ends the test before its body when FreeType cannot start.
        ASSERT_TRUE(init_freetype());
    }
    void TearDown() override {
        release_font_faces();
        global_settings.system.language = "Default";
    }
};

TEST_F(Languages, ListSkipsCommentsEmptyLinesAndMissingFiles) {
    // Dropped records are reported on standard error, so it is captured to check the wording.
    testing::internal::CaptureStderr();
    load_languages(locale);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        printed.find("alpha.lang: 1 record dropped; the first: \"UNKNOWN_KEY\": no language key; one of "
                     "NAME, NAME_KEY,"),
        std::string::npos)
        << printed;
    // Alpha stays in the list though one of its records was dropped; of the listed definitions,
    // only two are read.
    ASSERT_EQ(language_count(), 2);
    const language& alpha = language_list()[0];
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.name_key, "LANG_ALPHA");
    EXPECT_EQ(alpha.iso639, "qa");
    EXPECT_EQ(alpha.lang_id, "QA_ID");
    // Names of tables and fonts are kept as written, even those of files that are not there, and
    // the fallback font is appended after the language's own fonts.
    EXPECT_EQ(alpha.string_tables,
              (std::vector<std::string>{"alpha_strings.txt", "shared_strings.txt", "missing_strings.txt"}));
    EXPECT_EQ(alpha.fonts,
              (std::vector<std::string>{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "NoSuchFont.ttf",
                                        "DejaVuSansMono.ttf", fallback_font_file()}));
    const language& beta = language_list()[1];
    EXPECT_EQ(beta.lang_id, "qb");
    EXPECT_EQ(beta.caution_text, "caution_qb.txt");
    EXPECT_EQ(beta.title_image, "title_qb.png");
    EXPECT_EQ(beta.end_credits, "credits_qb.txt");
    EXPECT_EQ(beta.fonts, (std::vector<std::string>{"DejaVuSerif.ttf", fallback_font_file()}));

    // A folder without languages.dat leaves the earlier list in place rather than emptying it, so
    // the count stays 2.
    load_languages(fixture_slot("gfx"));  // no "languages.dat" there
    EXPECT_EQ(language_count(), 2);
}

TEST_F(Languages, EmptyListHasNoLanguageId) {
    // With no languages, every lookup gives an empty string, even at index 0 or -1, rather than
    // failing.
    EXPECT_EQ(current_lang_id(), "");
    EXPECT_EQ(language_lang_id(0), "");
    EXPECT_EQ(language_name_key(-1), "");
}

}  // namespace
