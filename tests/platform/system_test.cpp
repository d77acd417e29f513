/*
 * Checks the host facts the platform layer reports: computer name, processor count, system
 * version, process priority, language codes from locale names and variables, and font folders.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "platform/system.h"
#include "support/scoped_env.h"

namespace {

TEST(SystemFacts, ComputerNameIsAShortHostName) {
    const std::string name = host_computer_name();
    EXPECT_FALSE(name.empty());
    // At most 15 characters and no dot: the short name, not a fully qualified one.
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(name.find('.'), std::string::npos);
}

TEST(SystemFacts, ProcessorsAndVersion) {
    EXPECT_GE(processor_count(), 1);
    const os_version version = operating_system_version();
    EXPECT_GE(version.major, 3);
    EXPECT_FALSE(version.text.empty());
}

TEST(SystemFacts, PriorityIsRaisedAsFarAsAllowedWithoutFailing) {
    const int before = getpriority(PRIO_PROCESS, 0);
    const int now = raise_process_priority();
    // Lower nice values mean higher priority, so now <= before means raised or left unchanged.
    EXPECT_LE(now, before);
    // The returned value must be the priority actually in force.
    EXPECT_EQ(now, getpriority(PRIO_PROCESS, 0));
}

TEST(Language, FromLocaleNames) {
    struct {
        const char *locale, *language;
    } cases[] = {
        {"ja_JP.UTF-8", "ja"}, {"de_DE", "de"},       {"fr", "fr"},         {"en_US.UTF-8", "en"},
        {"fil_PH", "fil"},     {"sr_RS@latin", "sr"}, {"zh_TW.Big5", "zh"}, {"C", "en"},
        {"C.UTF-8", "en"},     {"POSIX", "en"},       {"", "en"},           {"x", "en"},
        {"abcd_EF", "en"},     {"ja-JP", "en"},
    };
    // Two or three letters before '_', '.' or '@' give the language; "C", "POSIX", empty, one- or
    // four-letter and hyphenated names such as "ja-JP" give "en".
    for (const auto& c : cases) EXPECT_EQ(language_of_locale_name(c.locale), c.language) << c.locale;
}

TEST(Language, UserLanguageFollowsTheFirstVariableSet) {
    {
        // With LC_ALL unset, LC_MESSAGES wins over LANG.
        scoped_env all("LC_ALL", nullptr), messages("LC_MESSAGES", "ja_JP.UTF-8"),
            lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(host_language_code(), "ja");
    }
    {
        scoped_env all("LC_ALL", "fr_FR.UTF-8"), messages("LC_MESSAGES", "ja_JP.UTF-8");
        EXPECT_EQ(host_language_code(), "fr");
    }
    {
        // An empty LC_ALL with nothing else set still gives "en".
        scoped_env all("LC_ALL", ""), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
        EXPECT_EQ(host_language_code(), "en");
    }
}

TEST(Fonts, FoldersHoldTheInstalledFonts) {
    const std::vector<std::string> folders = fonts_folders();
    ASSERT_FALSE(folders.empty());
    bool dejavu = false;
    for (const std::string& folder : folders) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        // Passes only on a host where DejaVuSans.ttf sits directly in one of the folders.
        dejavu = dejavu || std::filesystem::exists(std::filesystem::path(folder) / "DejaVuSans.ttf");
    }
    EXPECT_TRUE(dejavu);
}

}  // namespace
