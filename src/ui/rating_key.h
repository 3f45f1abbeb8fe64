#pragma once
// The preference "Rated" that both rate buttons (RateUs, RateUsBtn) keep, and the store page
// they open. Every write is saved at once: a rating must not be asked for again after a crash.

#include <string>

namespace eng {
class PrefsStore;
}

namespace bg::rating_key {

// "Rated" = 0 when the key is absent; an existing value stays.
void NoteUnrated(eng::PrefsStore& prefs);
// "Rated" = 1.
void MarkRated(eng::PrefsStore& prefs);
// "market://details?id=" + gameId.
std::string StorePage(const std::string& gameId);

}  // namespace bg::rating_key
