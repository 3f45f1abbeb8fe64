#pragma once
// The preferences store kept in one SQLite file.
//   Reads come from an in-memory copy loaded at open, so frequent reads never touch the disk.
//   Every change goes to the database at once, inside a transaction that the first change
//   opens; save() (and endFrame(), once per frame) commits it, so a change is durable by the
//   end of its frame. The journal is WAL with synchronous=NORMAL: a commit survives the
//   process dying, and costs no fsync per frame.
//   Only a file that SQLite itself reports as corrupt or not a database (or whose table lacks
//   our columns, so that nothing can be read) is refused as Corrupt, so that the caller may move
//   it aside. The file is outside input: no trigger or view of its schema ever runs on our
//   statements (both are switched off, with an untrusted schema and defensive mode), entries of
//   a type we do not write are skipped, and a store whose prefs table is not exactly ours (a
//   column or an index of its own) is read but never written: the values stay in memory. Any other trouble (a
//   full disk, an I/O error, a read-only file or folder, a lock held too long) leaves the file
//   exactly where it is: the values read at open stay in memory, changes are kept there too,
//   one warning says so, and the writes are tried again now and then for the rest of the run.
//   The destructor commits.
// Keys and texts are always bound as parameters, never spliced into SQL. Use from one thread.

#include <chrono>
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
    Corrupt,     // the file is there but is no usable preferences database: may be moved aside
    Unreadable,  // the file cannot be created, or exists but cannot be read: leave it alone
  };
  struct [[nodiscard]] OpenResult {
    std::unique_ptr<SqlitePrefsStore> store{};
    OpenError error{OpenError::None};
    std::string message{};  // why, when store is empty
  };

  // Opens (creating if needed) the database at `file`, checks it and loads every entry. The
  // store may come back unable to write for now (see writable()); it retries by itself.
  static OpenResult open(const std::string& file);

  // Reads every entry of an existing file without creating, moving or writing anything (not
  // even SQLite's side files). Empty `error` on success.
  struct ReadResult {
    std::vector<PrefEntry> entries;
    std::string error;
  };
  static ReadResult readOnly(const std::string& file);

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
  void endFrame() override;

  const std::string& file() const { return file_; }
  // True while changes reach the file; false while they are held in memory awaiting a retry.
  bool writable() const { return db_ != nullptr && !failed_; }
  // The shortest wait between two attempts to write after a failure (tests shorten it).
  void setRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  using Clock = std::chrono::steady_clock;

  explicit SqlitePrefsStore(std::string file);

  // Opens a read-write connection and prepares it for writing; on failure returns the SQLite
  // result code with `why` filled and leaves the store without a connection.
  int connect(std::string& why);
  void disconnect();
  // Each returns false (after fail()) when the database refused.
  bool ensureTransaction();
  bool writeRow(std::string_view key);
  bool replayUnsaved();
  bool retryDue();
  void fail(std::string_view what);
  void warnOnce(const std::string& text);

  std::string file_{};
  std::unique_ptr<sqlite3, DbCloser> db_{};  // null while the file cannot be written
  Stmt begin_{}, commit_{}, rollback_{}, upsert_{}, wipe_{};
  MemoryPrefsStore cache_{};
  // What changed since the last successful commit, so a failed transaction can be redone.
  bool unsavedWipe_{false};
  std::set<std::string, std::less<>> unsavedKeys_{};
  bool inTransaction_{false};
  bool failed_{false};  // the open transaction was rolled back; replay before going on
  bool warned_{false};  // a failure was reported and writes have not worked since
  std::string foreign_{};  // why a readable store that is not this game's is never written
  Clock::time_point lastAttempt_{};
  std::chrono::milliseconds retryInterval_{2000};
};

}  // namespace eng
