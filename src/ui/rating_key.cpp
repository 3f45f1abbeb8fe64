/*
 * Reads and writes the rated flag in the preferences and builds the store address.
 */
#include "ui/rating_key.h"

#include "platform/prefs/prefs_store.h"

namespace bg::rating_key {

namespace {
constexpr const char* kKey = "Rated";
}

void NoteUnrated(eng::PrefsStore& prefs) {
  // Runs at each button's start, so an earlier 1 must not be overwritten.
  if (prefs.hasKey(kKey)) return;
  prefs.setInt(kKey, 0);
  prefs.save();
}

void MarkRated(eng::PrefsStore& prefs) {
  prefs.setInt(kKey, 1);
  prefs.save();
}

std::string StorePage(const std::string& gameId) { return "market://details?id=" + gameId; }

}  // namespace bg::rating_key
