#pragma once
// The preferences store: persistent integers and strings by key.
//   get  -> the stored value, or 0 / the empty text when the key is absent (or holds the
//           other type);
//   set  -> replaces the value (and its type) under the key;
//   save -> makes everything set so far durable now.
// The engine calls endFrame() once per frame, so every set is durable by the end of the
// frame it happened in even when no one calls save().

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

struct PrefEntry {
  std::string key;
  std::variant<int, std::string> value;
};

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual int getInt(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteAll() = 0;
  virtual void save() = 0;
  virtual void endFrame() { save(); }
  // Every entry, sorted by key.
  virtual std::vector<PrefEntry> entries() const = 0;
  // Grows with every set or delete that may have changed a value: a reader that saw the same
  // count before has seen every value as it still is, and need not read them again.
  std::uint64_t changeCount() const { return changes_; }

 protected:
  void noteChange() { ++changes_; }

 private:
  std::uint64_t changes_{0};
};

// A store that lives only in memory (tests, and the fallback when the disk cannot be used).
std::unique_ptr<PrefsStore> makeMemoryPrefs();

// The SQLite store in `dataDir`/prefs.sqlite3, the folder created private to the user when
// missing. A file SQLite reports as corrupt or not a database is moved aside (logged) and a
// fresh one is used; any other trouble leaves the file in place (see SqlitePrefsStore). If the
// folder cannot be used (it cannot be created, is not ours, or holds a file that is not ours),
// one clear message naming it and the reason goes to standard error and a memory store is
// returned, so the game still runs.
std::unique_ptr<PrefsStore> openPrefsStore(const std::string& dataDir);

// Reads what `dataDir` holds without creating, moving or writing anything. A missing folder or
// file reads as empty; `error` says why a folder or file that is there could not be read.
struct PrefsReadResult {
  std::vector<PrefEntry> entries;  // sorted by key
  std::string error;
};
PrefsReadResult readPrefsStore(const std::string& dataDir);

// One JSON object with every entry: integers as numbers, strings as strings (platform/core/json_writer.h).
std::string prefsToJson(const PrefsStore& store);
std::string prefsToJson(const std::vector<PrefEntry>& entries);  // sorted by key

}  // namespace eng
