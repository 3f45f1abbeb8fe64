#pragma once
// Breaking text into lines that fit a width, independent of any font: the caller passes how
// wide a run of text is. Lines split at '\n' first; within a line, words (runs separated by
// spaces, which collapse) are added greedily while the line still fits; a word wider than the
// width on its own is broken between UTF-8 characters, at least one character per line. An empty
// line stays an empty line. A width of 0 or less wraps nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& widthOf);

}  // namespace eng
