#pragma once
// A cache of painted bitmaps across runs. Procedural art is deterministic, so a bitmap painted
// once can be kept on disk and read back at the next start instead of being painted again.
// Entries are keyed by a text the caller chooses and stamped with the identity of the program
// that painted them: a rebuilt program never reads an older program's art. Anything unreadable
// or inconsistent is a miss (and is overwritten by the next store).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bitmap.h"

namespace eng {

class BitmapCache {
 public:
  virtual ~BitmapCache() = default;
  virtual std::optional<Bitmap> load(std::string_view key) = 0;
  virtual void store(std::string_view key, const Bitmap& bitmap) = 0;
};

// Files in `dir` (created when first needed); `stamp` identifies the program (see
// executableStamp()). Failures to write are logged once and otherwise ignored.
std::unique_ptr<BitmapCache> makeFileBitmapCache(std::string dir, std::string stamp);

// The running program's identity: its version, and the size and modification time of its
// executable file.
std::string executableStamp(std::string_view version);

}  // namespace eng
