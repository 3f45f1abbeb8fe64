#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// Length of the well-formed UTF-8 sequence of two or more bytes starting at s[i], or 0 when there
// is none there: a single byte (ASCII included), a sequence cut short by the end of `s`, overlong
// forms, surrogates and values past U+10FFFF all give 0. Writers that must pass only well-formed
// text on (the JSON writer, the log) share this one reading of it.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);

}  // namespace eng
