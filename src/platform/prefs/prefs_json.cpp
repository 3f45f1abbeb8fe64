// prefsToJson: the whole store as one compact JSON object, keys in byte order.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/prefs/prefs_store.h"

namespace eng {
namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is malformed
// (overlong forms, surrogates and values past U+10FFFF count as malformed).
size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return len;
}

// Appends `s` as a JSON string. Keys and texts come from outside, so bytes that are not
// UTF-8 become U+FFFD rather than producing a document no parser accepts.
void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const size_t len = utf8SequenceLength(s, i); len > 0) {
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

}  // namespace

std::string prefsToJson(const PrefsStore& store) {
  std::string out = "{";
  bool first = true;
  for (const PrefEntry& e : store.entries()) {
    if (!first) out += ',';
    first = false;
    appendJsonString(out, e.key);
    out += ':';
    if (const int* i = std::get_if<int>(&e.value))
      out += std::to_string(*i);
    else
      appendJsonString(out, std::get<std::string>(e.value));
  }
  out += '}';
  return out;
}

}  // namespace eng
