#pragma once
// The promotion feed's reader: a small subset of the property-list format read by cutting the
// text at its opening tags, without an XML parser. The game and the feed-check tool share it,
// so that the tool says exactly what the game will see.
//
// The text is cut at every "<key>", "<string>" and "<integer>" (the tags dropped). A piece
// holding "</key>" gives a key (every "</key>" deleted, trimmed). Independently, a piece
// holding "</string>" (or, failing that, "</integer>") gives a value: with "</dict>" in the
// piece, the text before its first "</" (none when that stands at the very start); otherwise
// the piece with every closing tag of its kind deleted. Values are trimmed too. Keys and
// values are then paired by position; fewer values than keys, or a key seen twice, fail the
// whole document. Values past the last key are ignored.
//
// Character references: after cutting and trimming, each key and value has the five
// predefined XML references (&amp; &lt; &gt; &quot; &apos;) and numeric ones (&#N; &#xH;)
// replaced in one pass, so "&amp;lt;" gives "&lt;". A bare "&", an unknown or malformed
// reference, or a code point that is not a character stays as written.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class PlistCutParser {
 public:
  struct KeyInfo {
    std::string key;          // as the game pairs it
    std::string written;      // the text before its "</key>", as the author wrote the key
    bool hasOwnValue{true};  // a value piece came after this key and before the next key
    std::string after;       // what followed its "</key>" in the same piece, trimmed (for messages)
  };
  struct Result {
    bool ok{false};
    std::map<std::string, std::string> entries;
    std::vector<std::string> keys;    // in document order
    std::vector<std::string> values;  // in document order
    std::vector<KeyInfo> keyInfo;     // same order as keys
    std::string error;                // why the parse failed
    std::string errorKey;             // the key concerned, when there is one
  };

  static Result parse(std::string_view text);

  // Trims white space at both ends: ASCII and the other Unicode white space (UTF-8).
  static std::string trim(std::string_view s);
  static std::string decodeReferences(std::string_view s);
  // The text with every occurrence of `what` left out, found from left to right in the text as
  // given: an occurrence that only forms once another is gone stays ("<</b>/b>" less "</b>" is
  // "</b>").
  static std::string withoutAll(std::string_view s, std::string_view what);
  // A count or time: decimal, optional sign, white space allowed around it, 32 bits.
  static std::optional<int> toInt(std::string_view s);
};

}  // namespace bg
