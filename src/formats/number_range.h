#pragma once
// The numbers a setting or a command value can mean: between a low and a high bound, each open,
// closed or absent, and always finite. Described in the words of the lines that refuse a number.
#include <string>

enum class bound { open, closed, none };

struct number_range {
    double low = 0;
    bound low_kind = bound::none;
    double high = 0;
    bound high_kind = bound::none;

    bool contains(double value) const;
    // "above 0 and at most 2e+13", "from -90 to 90", "of at least 0", "that is finite".
    std::string text() const;
};

inline constexpr number_range any_finite{};
inline constexpr number_range above_zero{0, bound::open};
inline constexpr number_range at_least_zero{0, bound::closed};
inline constexpr number_range zero_to_one{0, bound::closed, 1, bound::closed};
inline constexpr number_range from_to(double low, double high) {
    return {low, bound::closed, high, bound::closed};
}

// A number as the lines show it, to the seven digits a setting holds ("%.7g").
std::string number_text(double value);
