#pragma once
// UI texts that carry a name or a number (the "_FMT" keys). The format comes from a language file or
// from the controller, so it is outside input: it is used only when its conversions are exactly the
// expected ones, in order, and is never handed to printf as it stands. A text that does not match
// is shown literally.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A string takes "%s"; an integer "%d", "%i", "%u", "%x", "%X" or "%o"; a floating-point number "%f",
// "%e", "%g" (or their capitals). Flags "-+ #0", a width and a precision of up to three digits each
// are allowed, a length modifier is not needed and not accepted. "%%" is a percent sign.
using ui_format_arg = std::variant<std::string_view, long long, double>;

// The formatted text, cut to at most `max_bytes` without splitting a UTF-8 character.
std::string format_ui_text(std::string_view format, std::initializer_list<ui_format_arg> args,
                           size_t max_bytes = 511);
// The same, but nothing when the format does not match, so that the caller can choose its own.
std::optional<std::string> try_format_ui_text(std::string_view format,
                                              std::initializer_list<ui_format_arg> args,
                                              size_t max_bytes = 511);
