#include "net/opening_parts.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "formats/command_ids.h"
#include "formats/printable_text.h"

namespace {

struct required_part {
    const char* name;
    bool (*held)(const staged_tables&);
};

// The writers of the programs, languages and interface texts send them only when they hold
// something, and a controller always has them; every other table may be empty, and a program need
// not run any command.
const required_part REQUIRED_PARTS[] = {
    {"the programs record with a program",
     [](const staged_tables& t) { return t.programs && !t.programs->empty(); }},
    {"the landing sites record", [](const staged_tables& t) { return t.sites.has_value(); }},
    {"the languages record with a language",
     [](const staged_tables& t) { return t.languages && !t.languages->empty(); }},
    {"the interface texts record with a text",
     [](const staged_tables& t) { return t.texts && !t.texts->texts.empty(); }},
    {"the asterisms record", [](const staged_tables& t) { return t.records[SNAPSHOT_ASTERISMS]; }},
    {"the asterism collections record",
     [](const staged_tables& t) { return t.records[SNAPSHOT_ASTERISM_COLLECTIONS]; }},
    {"the base orientation command 107",
     [](const staged_tables& t) { return t.commands.count(COMMAND_BASE_ORIENTATION) > 0; }},
    {"the refresh command 92", [](const staged_tables& t) { return t.commands.count(COMMAND_REFRESH) > 0; }},
};

// The program the opening chooses must start from a site it brings, when it names one (a program
// without sites starts where the machine stands); an opening of an older build, which chooses none,
// from a site of any of its programs.
std::string program_site_problem(const std::vector<kvl_program>& programs, const std::set<std::string>& sites,
                                 std::optional<int> chosen) {
    const auto has_site = [&](const kvl_program& p) {
        return p.initial_landing_site.empty() || sites.count(p.initial_landing_site) > 0;
    };
    if (!chosen) {
        for (const kvl_program& p : programs)
            if (has_site(p)) return "";
        return "a program whose initial landing site is among its landing sites";
    }
    const int n = *chosen;
    if (n < 0 || size_t(n) >= programs.size())
        return "the program " + std::to_string(n) + " it chooses among its programs";
    if (has_site(programs[size_t(n)])) return "";
    return "the initial landing site \"" + printable_text(programs[size_t(n)].initial_landing_site, 80) +
           "\" of its program " + std::to_string(n) + " among its landing sites";
}

// What the parts it holds lack to run a show, one phrase each.
std::vector<std::string> show_problems(const staged_tables& tables) {
    std::vector<std::string> problems;
    if (tables.programs && !tables.programs->empty() && tables.sites)
        if (std::string problem = program_site_problem(*tables.programs, *tables.sites, tables.program);
            !problem.empty())
            problems.push_back(problem);
    if (!tables.languages) return problems;
    // The language menus show each language by the text of its name key, which every controller sets
    // from the name whatever its data.
    const bool texts_held = tables.texts && !tables.texts->texts.empty();
    std::string texts;
    for (size_t i = 0; i < tables.languages->size(); ++i) {
        const language& l = (*tables.languages)[i];
        if (l.name.empty()) problems.push_back("the name of language " + std::to_string(i));
        if (texts_held && !l.name_key.empty() && tables.texts->find_index(l.name_key) < 0)
            texts += (texts.empty() ? "" : ", ") + printable_text(l.name_key, 80);
    }
    if (!texts.empty()) problems.push_back("the interface texts of the language names " + texts);
    return problems;
}

}  // namespace

std::string missing_opening_parts(const staged_tables& tables) {
    std::vector<std::string> missing;
    for (const required_part& part : REQUIRED_PARTS)
        if (!part.held(tables)) missing.push_back(part.name);
    for (std::string& problem : show_problems(tables)) missing.push_back(std::move(problem));
    std::string text;
    for (const std::string& part : missing) text += (text.empty() ? "" : ", ") + part;
    return text;
}
