#pragma once
// The keywords of the script language: mode names, the value keywords of each mode, the general
// keyword table of the keyword-valued commands, the scale presets, the block keywords and the step
// words of command-definition files. Keywords are exact (case counts); every lookup that fails
// throws std::invalid_argument with an empty message.
#include <span>
#include <string_view>

template <class T>
struct kvl_bind_entry {
    std::string_view keyword;
    T value;
};

// A fixed keyword table, searched in order.
template <class T>
struct kvl_bind {
    std::span<const kvl_bind_entry<T>> entries;

    T get_value(std::string_view keyword) const;
};
extern template struct kvl_bind<int>;

// Sub-modes, scale presets, brightness and speed words, charts, animations and title pages; any
// keyword-valued command accepts any of them.
extern const kvl_bind<int> general_keywords;
// "DefCommandSet" 1, "DefSequence" 2.
extern const kvl_bind<int> block_keywords;
// Mode name to mode index; index 12 has no name.
extern const kvl_bind<int> mode_names;
// The value keywords of a mode; no entries for the modes that have none of their own.
kvl_bind<int> mode_value_keywords(int mode);

// The step words of a sequence block, compared without regard to letter case.
inline constexpr std::string_view STEP_WORD_PAUSE = "Pause";
inline constexpr std::string_view STEP_WORD_TRANSITION = "Transition";
inline constexpr std::string_view STEP_WORD_OUTPUT_FRAMES = "OutputFrames";

std::string_view mode_name(int mode);
int mode_index_of(std::string_view name);
// A value keyword in the mode's own table; a mode without one takes the general keywords.
int mode_keyword_value(int mode, std::string_view keyword);
// The mode whose keyword a keyword-of-one-mode parameter type reads.
int mode_of_param_type(int param_type);

inline constexpr int SCALE_PRESET_COUNT = 17;
// Ten times the distance that preset `index` names ("1AU": 10 AU), in parsecs.
double scale_preset_distance(int index);
