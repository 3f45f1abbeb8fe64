#pragma once
// The preferences store kept in one SQLite file.
//   Reads come from an in-memory copy loaded at open, so frequent reads never touch the disk.
//   Every change goes to the database at once, inside a transaction that the first change
//   opens; save() (and endFrame(), once per frame) commits it, so a change is durable by the
//   end of its frame. The journal is WAL with synchronous=NORMAL: a commit survives the
//   process dying, and costs no fsync per frame.
//   If a write fails (disk full, file removed), the copy in memory stays right, one warning
//   is logged, and every later save() tries again to write what is not yet on disk.
//   The destructor commits.
// Keys and texts are always bound as parameters, never spliced into SQL. Use from one thread.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefsStore final : public PrefsStore {
 public:
  enum class OpenError {
    None,
    Corrupt,   // the file is there but is no usable preferences database: move it aside
    Unusable,  // the file cannot be created or the database is busy: leave it alone
  };
  struct [[nodiscard]] OpenResult {
    std::unique_ptr<SqlitePrefsStore> store{};
    OpenError error{OpenError::None};
    std::string message{};  // why, when store is empty
  };

  // Opens (creating if needed) the database at `file`, checks it and loads every entry.
  static OpenResult open(const std::string& file);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  int getInt(std::string_view key) const override { return cache_.getInt(key); }
  std::string getString(std::string_view key) const override { return cache_.getString(key); }
  bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
  std::vector<PrefEntry> entries() const override { return cache_.entries(); }
  void setInt(std::string_view key, int value) override;
  void setString(std::string_view key, std::string_view value) override;
  void deleteAll() override;
  void save() override;

  const std::string& file() const { return file_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  SqlitePrefsStore(std::string file, sqlite3* db);

  // Each returns false (after fail()) when the database refused.
  bool ensureTransaction();
  bool writeRow(std::string_view key);
  bool replayUnsaved();
  void fail(std::string_view what);

  std::string file_{};
  std::unique_ptr<sqlite3, DbCloser> db_{};
  Stmt begin_{}, commit_{}, rollback_{}, upsert_{}, wipe_{};
  MemoryPrefsStore cache_{};
  // What changed since the last successful commit, so a failed transaction can be redone.
  bool unsavedWipe_{false};
  std::set<std::string, std::less<>> unsavedKeys_{};
  bool inTransaction_{false};
  bool failed_{false};  // the open transaction was rolled back; replay before going on
  bool warned_{false};  // a failure was logged and writes have not worked since
};

}  // namespace eng
