#pragma once
// JsonWriter: the one way the program writes JSON (the `prefs` dump, feed-check's report, the
// analytics lines and autoplay's game lines).
//
// Texts come from outside (feed documents, stored preferences, event names), so a text is never
// trusted to be UTF-8: each byte that does not belong to a well-formed UTF-8 sequence (overlong
// forms, surrogates and values past U+10FFFF included) is written as "\ufffd", the replacement
// character, and the document stays one every JSON parser reads. Well-formed UTF-8 is written as
// it is; '"' and '\' are escaped with a backslash and the other control characters below U+0020
// as "\u00XX".
//
// Numbers: integers in full; `number(double)` as an ostream with default settings prints it (six
// significant digits, "%g"), so lines that were printed through streams keep every byte; `fixed`
// with a set number of decimals. A value that is not finite has no JSON form and is written as
// null. Nothing depends on the C locale.
//
// The writer does not check the document's shape: a key outside an object, or an object left
// open, is the caller's mistake.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Appends `text` to `out` as one JSON string, quotes included, under the rules above.
void appendJsonString(std::string& out, std::string_view text);

class JsonWriter {
 public:
  enum class Spacing {
    Compact,  // {"a":1,"b":[1,2]}
    Spaced,   // {"a": 1, "b": [1, 2]}: for a report people read as well
  };
  explicit JsonWriter(Spacing spacing = Spacing::Compact) : spaced_(spacing == Spacing::Spaced) {}

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view text);
  JsonWriter& integer(std::int64_t value);
  JsonWriter& number(double value);
  JsonWriter& fixed(double value, int decimals);
  JsonWriter& boolean(bool value);
  JsonWriter& null();

  const std::string& text() const { return out_; }

 private:
  void beforeValue();
  JsonWriter& close(char bracket);

  std::string out_;
  bool spaced_;
  std::vector<bool> empty_;  // per open object or array: nothing written in it yet
  bool afterKey_{false};
};

}  // namespace eng
