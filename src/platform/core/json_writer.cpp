/*
 * Builds JSON by appending to one string, with no document tree behind it. Keys and values pass
 * through beforeValue, which decides from a stack of per-container flags and the after-key mark
 * whether a comma is due. Opening a container pushes a flag and closing one pops it, so begin and
 * end calls must pair up and a key must be followed by one value.
 */
#include "platform/core/json_writer.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/float_chars.h"

namespace eng {
namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is malformed
// (overlong forms, surrogates and values past U+10FFFF count as malformed).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    // ED A0 80 would decode to U+D800, a surrogate; its second byte A0 is above 9F, so the result
    // is 0.
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; this also keeps the reads below in
  // bounds.
  if (i + len > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return len;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const std::size_t len = utf8SequenceLength(s, i); len > 0) {
      out.append(s.substr(i, len));
      i += len;
      continue;
    } else {
      out += "\\ufffd";
    }
    ++i;
  }
  out += '"';
}

void JsonWriter::beforeValue() {
  // Any comma due went in before the key, so its value adds none.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (empty_.empty()) return;
  if (!empty_.back()) out_ += spaced_ ? ", " : ",";
  empty_.back() = false;
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  empty_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  empty_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
  out_ += bracket;
  // Popping an empty vector is undefined, so a surplus close writes its bracket and leaves the
  // stack alone.
  if (!empty_.empty()) empty_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::endObject() { return close('}'); }
JsonWriter& JsonWriter::endArray() { return close(']'); }

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  appendJsonString(out_, name);
  out_ += spaced_ ? ": " : ":";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  beforeValue();
  appendJsonString(out_, text);
  return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::number(double value) {
  // Tested before beforeValue because null() calls it too; a second call inside an array would add
  // a stray comma.
  if (!std::isfinite(value)) return null();
  beforeValue();
  // std::to_chars with a precision is printf's "%.6g" in the "C" locale: what an ostream prints.
  char buf[32];
  const auto r = toChars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  out_.append(buf, r.ptr);
  return *this;
}

JsonWriter& JsonWriter::fixed(double value, int decimals) {
  if (!std::isfinite(value)) return null();
  beforeValue();
  char buf[512];  // the largest double in fixed notation is 309 digits before the point
  const auto r = toChars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // The separator is already written, so null goes in directly rather than through null().
  if (r.ec == std::errc()) out_.append(buf, r.ptr);
  else out_ += "null";  // more decimals than any double needs were asked for
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

}  // namespace eng
