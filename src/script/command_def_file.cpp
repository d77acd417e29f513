#include "script/command_def_file.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "formats/command_ids.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/locks.h"
#include "formats/printable_text.h"
#include "gfx/languages.h"
#include "script/argument_converters.h"
#include "script/command_parser.h"
#include "script/command_set_tables.h"
#include "script/keywords.h"
#include "script/set_loops.h"
#include "script/text_helpers.h"

int def_block_kind = DEF_BLOCK_NONE;
std::string def_block_name;
std::string def_key_string;
kvl_command_set def_commands;
kvl_sequence def_sequence;
bool def_at_exit = false;

namespace {

// A block's KeyString, which labels it once the file is read.
struct block_label {
    std::string name, text;
};
std::vector<block_label> def_labels;
std::string def_lang_id;

// What one read stored, for the report of a program's file that gives nothing.
struct read_counts {
    int lines = 0;   // not blank, not only a comment
    int blocks = 0;  // command sets and sequences stored
    // The file ends inside a line or inside a command: it was cut short, or is still being written.
    bool cut_short = false;
    bool saved_head = false;    // its first line is the one a saved state begins with
    bool saved_state = false;   // ... and its second the mark of a state that ends with its end line
    bool marked_whole = false;  // a line is the one a saved state ends with
};
read_counts def_counts;

// A command set or sequence named by ExecCommandSet or StartSequence, checked once every file that
// may define it has been read.
struct set_reference {
    std::string file;
    int line = 0;
    std::string text;
    std::string name;
    bool sequence = false;
};
std::vector<set_reference> def_references;

// Where the lines of the file being read that cannot be used are named, and the line at hand (the
// first of a command written over several).
line_problems* def_problems = nullptr;
int def_line_number = 0;

// The line at hand, as written, with what is wrong with it.
void name_line(std::string_view text, std::string_view problem) {
    if (def_problems) def_problems->add(def_line_number, printable_text(text) + ": " + std::string(problem));
}

struct def_line {
    std::string name, languages, arguments;
};

int block_keyword_kind(std::string_view keyword) {
    for (const auto& entry : block_keywords.entries)
        if (entry.keyword == keyword) return entry.value;
    return DEF_BLOCK_NONE;
}

// DEF_BLOCK_NONE when the line is no header.
int header_kind(std::string_view line, std::string& name) {
    std::optional<bracket_split> split = find_brackets(line, '[', ']');
    if (!split) return DEF_BLOCK_NONE;
    const int kind = block_keyword_kind(split->head);
    if (kind != DEF_BLOCK_NONE) name = std::move(split->inner);
    return kind;
}

// False for a line without parentheses.
bool split_line(std::string_view line, def_line& parts) {
    std::optional<bracket_split> split = find_brackets(line, '(', ')');
    if (!split) return false;
    parts.arguments = std::move(split->inner);
    std::optional<bracket_split> head = find_brackets(split->head, '[', ']');
    parts.name = head ? std::move(head->head) : std::move(split->head);
    parts.languages = head ? std::move(head->inner) : std::string();
    return true;
}

bool language_matches(std::string_view languages) {
    for (const std::string& id : split_key_value(languages, ",", TRIM_SET))
        if (stricmp(id, def_lang_id) == 0) return true;
    return false;
}

void clear_sequence_builder() {
    def_sequence = kvl_sequence{};
}

void add_sequence_step(kvl_sequence& sequence, const kvl_command_set& commands, int kind, float duration) {
    seq_command_set step;
    step.commands.commands = commands.commands;
    step.kind = kind;
    step.duration = duration;
    sequence.steps.push_back(std::move(step));
}

void set_sequence_at_exit(kvl_sequence& sequence, const kvl_command_set& commands) {
    sequence.at_exit.commands = commands.commands;
}

// A pause or transition of a duration that is a number of 0 or more; any other step is plain.
void add_timed_step(std::string_view arguments, int kind) {
    float duration = 0;
    if (kind == STEP_PAUSE || kind == STEP_TRANSITION) {
        try {
            duration = parse_float_e(arguments);
        } catch (const std::invalid_argument&) {
            duration = -1;
        }
        if (duration < 0) {
            name_line(std::string(kind == STEP_PAUSE ? STEP_WORD_PAUSE : STEP_WORD_TRANSITION) + "(" +
                          std::string(arguments) + ")",
                      "a duration in seconds of 0 or more was expected; the step is made a plain one");
            kind = STEP_PLAIN, duration = 0;
        }
    } else {
        kind = STEP_PLAIN;
    }
    add_sequence_step(def_sequence, def_commands, kind, duration);
    clear_pending_step_commands();
}

// Without two frame numbers no step is made, and the commands collected for it are dropped.
void add_output_frames_step(std::string_view arguments) {
    const std::vector<std::string> items = split_key_value(arguments, ",", TRIM_SET);
    bool made = false;
    try {
        if (items.size() == 2) {
            const int first = parse_int(items[0]), last = parse_int(items[1]);
            add_sequence_step(def_sequence, def_commands, STEP_OUTPUT_FRAMES, 0);
            def_sequence.steps.back().first_frame = first;
            def_sequence.steps.back().last_frame = last;
            made = true;
        }
    } catch (const std::invalid_argument&) {
    }
    if (!made)
        name_line(std::string(STEP_WORD_OUTPUT_FRAMES) + "(" + std::string(arguments) + ")",
                  "two frame numbers first, last were expected; no step is made and the " +
                      std::to_string(def_commands.commands.size()) + " command(s) before it are dropped");
    clear_pending_step_commands();
}

void close_command_set(int slot) {
    if (!def_commands.commands.empty()) {
        store_command_set(slot, def_block_name, def_commands);
        ++def_counts.blocks;
    }
    def_commands = kvl_command_set{};
}

void close_sequence(int slot) {
    if (!def_commands.commands.empty()) {
        if (def_at_exit)
            set_sequence_at_exit(def_sequence, def_commands);
        else
            add_sequence_step(def_sequence, def_commands, STEP_PLAIN, 0);
    }
    if (!def_sequence.steps.empty()) {
        store_sequence(slot, def_block_name, def_sequence);
        ++def_counts.blocks;
    }
    def_commands = kvl_command_set{};
    clear_sequence_builder();
    def_at_exit = false;
}

int menu_flag_of(std::string_view word) {
    if (stricmp(word, "MENU_BAR") == 0) return MENU_FLAG_MENU_BAR;
    if (stricmp(word, "PRESET") == 0) return MENU_FLAG_PRESET;
    return MENU_FLAG_NONE;
}

// The header of a block that is stored, as written.
void check_header(std::string_view header_argument, const std::vector<std::string>& items, int kind) {
    const std::string header = std::string(kind == DEF_BLOCK_SEQUENCE ? "DefSequence" : "DefCommandSet") +
                               "[" + std::string(header_argument) + "]";
    if (items[0].empty())
        name_line(header, "a block name was expected");
    else if (!is_text_line(items[0]) || items[0].find('\t') != std::string::npos)
        name_line(header, "a block name of printable characters was expected; nothing can run the block");
    else if (items.size() >= 2 && menu_flag_of(items[1]) == MENU_FLAG_NONE)
        name_line(header, "MENU_BAR or PRESET was expected after the name; the block is listed nowhere");
}

// Stores the open block and opens the next. Lines before the first header stay collected for the
// first block.
void finish_command_def_block(int slot, std::string_view header_argument, int new_kind) {
    if (def_block_kind == DEF_BLOCK_COMMAND_SET) close_command_set(slot);
    if (def_block_kind == DEF_BLOCK_SEQUENCE) close_sequence(slot);
    if (!def_key_string.empty()) def_labels.push_back({def_block_name, def_key_string});

    def_block_kind = new_kind;
    const std::vector<std::string> items = split_key_value(header_argument, ",", TRIM_SET);
    if (new_kind != DEF_BLOCK_NONE) check_header(header_argument, items, new_kind);
    def_block_name = items[0];
    const int flag = items.size() >= 2 ? menu_flag_of(items[1]) : MENU_FLAG_NONE;
    if (new_kind == DEF_BLOCK_SEQUENCE)
        def_sequence.menu_flag = flag;
    else
        def_commands.menu_flag = flag;
    def_key_string.clear();
}

bool is_step_word(std::string_view name, std::string_view word) {
    return stricmp(name, word) == 0;
}

// A sequence step word closes a step; false for any other line.
bool read_step_line(const def_line& line) {
    if (is_step_word(line.name, STEP_WORD_PAUSE))
        add_timed_step(line.arguments, STEP_PAUSE);
    else if (is_step_word(line.name, STEP_WORD_TRANSITION))
        add_timed_step(line.arguments, STEP_TRANSITION);
    else if (is_step_word(line.name, STEP_WORD_OUTPUT_FRAMES))
        add_output_frames_step(line.arguments);
    else
        return false;
    return true;
}

// A command line; what it cannot be used for is named, and the line costs only itself.
void read_command_line(std::string_view text, const def_line& line) {
    if (!line.languages.empty() && !language_matches(line.languages)) return;
    if (stricmp(line.name, "KeyString") == 0) {
        def_key_string = line.arguments;
        return;
    }
    const bool in_sequence = def_block_kind == DEF_BLOCK_SEQUENCE;
    const command_bind* row = find_command_bind(line.name);
    if (in_sequence) {
        if (row && row->command_id == COMMAND_START_SEQUENCE) return;
        if (!def_at_exit && read_step_line(line)) return;
    }
    if (!row) return name_line(text, "no command is named \"" + printable_text(line.name) + "\"");
    auto source = std::make_shared<command_source>();
    source->file = def_problems ? def_problems->file() : std::string();
    source->line = def_line_number;
    source->text = printable_text(text);
    try {
        parse_command_line(def_commands, *row, line.arguments, in_sequence, source);
    } catch (const std::invalid_argument& e) {
        return name_line(text, e.what());
    }
    if (row->command_id == COMMAND_EXEC_COMMAND_SET || row->command_id == COMMAND_START_SEQUENCE)
        def_references.push_back({source->file, source->line, source->text, line.arguments,
                                  row->command_id == COMMAND_START_SEQUENCE});
}

bool is_at_exit_line(std::string_view line) {
    const std::vector<std::string> parts = split_key_value(line, ":", TRIM_SET);
    return parts.size() == 2 && parts[1].empty() && stricmp(parts[0], "AtExit") == 0;
}

// "AtExit:" in a sequence: what is collected becomes a plain step, and what follows the at-exit list.
void read_at_exit_line(std::string_view line) {
    if (def_block_kind != DEF_BLOCK_SEQUENCE)
        return name_line(line, "AtExit: belongs in a DefSequence block; the line is passed over");
    if (def_at_exit)
        return name_line(line, "the sequence has its AtExit: line already; this one is passed over");
    add_timed_step("", STEP_PLAIN);
    def_at_exit = true;
}

// What a line without parentheses that is neither a header nor AtExit was likely meant to be.
std::string_view unusable_line_problem(std::string_view text) {
    for (const auto& entry : block_keywords.entries)
        if (text.starts_with(entry.keyword) && text.find('[') != std::string_view::npos)
            return "the header is left open: a closing ] was expected";
    if (text.find('(') != std::string_view::npos) return "the command is left open: a closing ) was expected";
    return "neither a header DefCommandSet[name] or DefSequence[name], a command Name(arguments) nor AtExit:";
}

void read_line(std::string_view text, int slot) {
    std::string header_argument;
    if (const int kind = header_kind(text, header_argument)) {
        finish_command_def_block(slot, header_argument, kind);
        return;
    }
    // Every reader of the text would stop at the NUL and take the line for a shorter one.
    if (text.find('\0') != std::string_view::npos)
        return name_line(text,
                         "a NUL byte stands in it: a line of text was expected; the line is passed over");
    def_line line;
    if (split_line(text, line)) {
        try {
            read_command_line(text, line);
        } catch (const std::exception& e) {
            name_line(text, std::string("could not be read: ") + e.what());
        }
        return;
    }
    if (is_at_exit_line(text)) return read_at_exit_line(text);
    name_line(text, unusable_line_problem(text));
}

// An open parenthesis without a closing one continues on the next lines.
bool opens_command(std::string_view text) {
    return text.find('(') != std::string_view::npos && text.find(')') == std::string_view::npos;
}

// A line that cannot continue a command: one with its own parenthesis, or a header.
bool starts_line(std::string_view text) {
    std::string unused;
    return text.find('(') != std::string_view::npos || header_kind(text, unused) != DEF_BLOCK_NONE;
}

void reset_reader() {
    def_block_kind = DEF_BLOCK_NONE;
    def_block_name.clear();
    def_key_string.clear();
    def_commands = kvl_command_set{};
    clear_sequence_builder();
    def_at_exit = false;
    def_labels.clear();
    def_counts = {};
}

// A state saved before the end line came has an empty second line and is read as before; one that
// stops after its first line was cut there.
void note_state_marks(std::string_view raw, int number) {
    const std::string line = trim(raw, TRIM_SET);
    if (number == 1 && line.starts_with(STATE_FILE_FIRST_LINE))
        def_counts.saved_head = def_counts.saved_state = true;
    if (number == 2) def_counts.saved_state = def_counts.saved_head && line == STATE_FILE_MARK_LINE;
    if (line == STATE_FILE_END_LINE) def_counts.marked_whole = true;
}

void read_lines(FILE* file, int slot) {
    std::string raw, pending;
    int number = 0, pending_number = 0;
    const auto read_pending = [&] {
        def_line_number = pending_number;
        read_line(pending, slot);
        pending.clear();
    };
    while (read_text_line(file, raw)) {
        ++number;
        note_state_marks(raw, number);
        const std::string text = trim(strip_line_comment(raw), TRIM_SET);
        if (text.empty()) continue;
        ++def_counts.lines;
        if (!pending.empty()) {
            if (!starts_line(text)) {
                pending += ' ';
                pending += text;
                if (text.find(')') == std::string::npos) continue;
                read_pending();
                continue;
            }
            read_pending();
        }
        if (opens_command(text)) {
            pending = text;
            pending_number = number;
        } else {
            def_line_number = number;
            read_line(text, slot);
        }
    }
    if (!pending.empty()) {
        def_counts.cut_short = true;
        read_pending();
    }
    def_line_number = number;
    finish_command_def_block(slot, "", DEF_BLOCK_NONE);
}

// SetStrings, so that display machines label the blocks too.
void apply_labels(const std::vector<block_label>& labels) {
    for (const block_label& label : labels)
        exec_guarded(
            kvl_command<std::vector<std::string>>(COMMAND_SET_STRINGS, {label.name + ": " + label.text}));
}

bool defined(const set_reference& reference) {
    if (!reference.sequence) return lookup_command_set(reference.name).has_value();
    for (int slot : {STATE_FILE_SLOT, PROGRAM_SLOT})
        for (int i = 0; i < sequence_name_count(slot); ++i)
            if (sequence_name_at(slot, i) == reference.name) return true;
    return false;
}

// The references to sets and sequences that no file defined, by file.
void report_dangling_references(const std::vector<set_reference>& references) {
    std::vector<line_problems> files;
    for (const set_reference& reference : references) {
        if (defined(reference)) continue;
        auto file = std::find_if(files.begin(), files.end(),
                                 [&](const line_problems& p) { return p.file() == reference.file; });
        if (file == files.end()) file = files.emplace(files.end(), reference.file);
        file->add(reference.line, reference.text + ": no " +
                                      (reference.sequence ? "sequence" : "command set") + " is named \"" +
                                      printable_text(reference.name) + "\"; the command does nothing");
    }
    for (line_problems& file : files) file.finish();
}

bool valid_slot(int slot) {
    return slot == STATE_FILE_SLOT || slot == PROGRAM_SLOT;
}

// The references to sets and sequences join `references` when given. The block labels are applied,
// or handed to `held_labels` when given, for the caller to apply once it keeps the file.
read_counts parse_counted(FILE* file, int slot, std::string_view path,
                          std::vector<set_reference>* references = nullptr,
                          std::vector<block_label>* held_labels = nullptr) {
    if (!file || !valid_slot(slot)) return {};
    const std::string lang_id = current_lang_id();
    std::vector<block_label> labels;
    read_counts counts;
    line_problems problems(path.empty() ? "a command file" : path);
    {
        // Says so when the file ends inside a line, as one cut short does.
        const key_data_file_scope cut(std::string(path.empty() ? "a command file" : path));
        const std::lock_guard lock(command_tables_lock());
        reset_reader();
        def_lang_id = lang_id;
        def_problems = &problems;
        read_lines(file, slot);
        def_problems = nullptr;
        labels = std::exchange(def_labels, {});
        counts = def_counts;
        counts.cut_short = counts.cut_short || cut.cut_inside_a_line;
        std::vector<set_reference> read = std::exchange(def_references, {});
        if (references) references->insert(references->end(), read.begin(), read.end());
    }
    problems.finish();
    if (held_labels)
        *held_labels = std::move(labels);
    else
        apply_labels(labels);
    return counts;
}

// Null with `why` saying why it is not read.
FILE* open_command_file(const std::string& path, std::string& why) {
    return open_named_file(path, TEXT_FILE, why);
}

// The state file's slot emptied again, and one line saying why nothing of it runs.
void refuse_state_file(const std::string& path, const std::string& why) {
    clear_command_set_slot(STATE_FILE_SLOT);
    clear_sequence_slot(STATE_FILE_SLOT);
    std::fprintf(stderr, "%s: %s: nothing of it is applied; the view stays as it was\n",
                 printable_text(path).c_str(), why.c_str());
}

bool state_file_has_state() {
    const std::lock_guard lock(command_tables_lock());
    return command_set_tables[STATE_FILE_SLOT].contains("STATE");
}

// Why the file read into slot 0 must not run; "" when it may.
std::string state_file_fault(const read_counts& counts) {
    // Run up to the cut, a file cut short would leave a view neither the old nor the saved one.
    if (counts.cut_short) return "cut short";
    if (counts.saved_state && !counts.marked_whole)
        return "it begins as a saved state but lacks the line \"" + std::string(STATE_FILE_END_LINE) +
               "\" that ends one: it was cut short";
    if (!state_file_has_state()) return {};
    if (const std::optional<set_loop> loop = find_set_loop("STATE"))
        return "its STATE enters a loop of sets: " + describe_set_loop(*loop);
    return {};
}

}  // namespace

int parse_command_def_file(FILE* file, int slot, std::string_view path) {
    return parse_counted(file, slot, path).blocks;
}

bool read_command_def_file(const std::string& path, int slot) {
    if (!valid_slot(slot)) return false;
    std::string why;
    const unique_file file(open_command_file(path, why));
    if (!file) return false;
    parse_command_def_file(file.get(), slot, path);
    return true;
}

void load_command_set_files(const kvl_program& program) {
    std::vector<set_reference> references;
    for (const std::string& path : program.command_def_files) {
        std::string why;
        const unique_file file(open_command_file(path, why));
        if (!file) {
            std::fprintf(stderr, "%s: %s: the program's command sets in it are missing\n",
                         printable_text(path).c_str(), why.c_str());
            continue;
        }
        const read_counts counts = parse_counted(file.get(), PROGRAM_SLOT, path, &references);
        if (counts.blocks > 0) continue;
        std::fprintf(stderr, "%s: %s\n", printable_text(path).c_str(),
                     counts.lines == 0 ? "the file is empty: it defines no command set"
                                       : "no line of it starts a command set or sequence that holds a "
                                         "command: it defines none");
    }
    report_dangling_references(references);
}

void load_state_file(const std::string& path) {
    clear_command_set_slot(STATE_FILE_SLOT);
    clear_sequence_slot(STATE_FILE_SLOT);
    std::string why;
    const unique_file file(open_command_file(path, why));
    const std::string unopened = file ? "" : why + "; it is not read";
    bool has_state = false;
    if (file) {
        std::vector<set_reference> references;
        std::vector<block_label> labels;
        const read_counts counts = parse_counted(file.get(), STATE_FILE_SLOT, path, &references, &labels);
        if (const std::string fault = state_file_fault(counts); !fault.empty())
            return refuse_state_file(path, fault);
        apply_labels(labels);
        report_dangling_references(references);
        has_state = state_file_has_state();
    }
    if (!has_state) {
        const bool program_state = lookup_command_set("STATE").has_value();
        std::fprintf(stderr, "%s: %s; %s\n", printable_text(path).c_str(),
                     file ? "holds no state (a DefCommandSet[STATE] block with a command that could be used)"
                          : unopened.c_str(),
                     program_state ? "the program's STATE set is run instead" : "the view stays as it was");
    }
    exec_state_command_set();
}

int parse_block_header(std::string_view line, std::string& name) {
    const int kind = header_kind(line, name);
    if (kind == DEF_BLOCK_NONE) throw std::invalid_argument("");
    return kind;
}

void split_def_line(std::string_view line, std::string& name, std::string& languages,
                    std::string& arguments) {
    def_line parts;
    if (!split_line(line, parts)) throw std::invalid_argument("");
    name = std::move(parts.name);
    languages = std::move(parts.languages);
    arguments = std::move(parts.arguments);
}

void clear_pending_step_commands() {
    const std::lock_guard lock(command_tables_lock());
    def_commands.commands.clear();
}
