/*
 * Keeps every preference in one sorted map of int-or-text values: the typed getters share one
 * lookup, and each mutator counts a change before touching the map.
 */
#include "platform/prefs/memory_prefs_store.h"

namespace eng {

const MemoryPrefsStore::Value* MemoryPrefsStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int MemoryPrefsStore::getInt(std::string_view key) const {
  const Value* v = find(key);
  // Nothing is converted: a key holding the text "7" reads as 0 here, not 7.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : 0;
}

std::string MemoryPrefsStore::getString(std::string_view key) const {
  const Value* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string{};
}

void MemoryPrefsStore::setInt(std::string_view key, int value) {
  // Counted even when the same value is set again, so changeCount() can overstate changes but not
  // miss one.
  noteChange();
  const auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
}

void MemoryPrefsStore::setString(std::string_view key, std::string_view value) {
  noteChange();
  const auto it = values_.find(key);
  // Only a new key is copied; assigning to an existing one also switches an int entry to text.
  if (it == values_.end())
    values_.emplace(std::string(key), std::string(value));
  else
    it->second = std::string(value);
}

bool MemoryPrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefsStore::deleteAll() {
  noteChange();
  values_.clear();
}

std::vector<PrefEntry> MemoryPrefsStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  // Map iteration order supplies the promised sorting by key.
  for (const auto& [key, value] : values_) out.push_back(PrefEntry{key, value});
  return out;
}

std::unique_ptr<PrefsStore> makeMemoryPrefs() { return std::make_unique<MemoryPrefsStore>(); }

}  // namespace eng
