#include "platform/prefs/sqlite_prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT)";

std::string sqliteError(sqlite3* db, int rc) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (msg.empty() || msg == "not an error") msg = sqlite3_errstr(rc);
  return msg;
}

// Failures that say nothing about the file's contents: the file must not be moved aside.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

int clampToInt(sqlite3_int64 v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

// Runs a statement that returns no rows we need; the statement is left ready for reuse.
int runStep(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  while (rc == SQLITE_ROW) rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs `sql` and collects the first column of every row as text.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out.emplace_back(text ? text : "");
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Empty when a file can be created in `dir`, otherwise the reason.
std::string probeWritable(const fs::path& dir) {
  const fs::path probe = dir / (".prefs-write-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {  // left over from a crashed run with the same pid
      ::unlink(probe.c_str());
      return probeWritable(dir);
    }
    return std::strerror(errno);
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Renames a damaged database (and its journal files) out of the way. Returns the new name of
// the main file, or empty with `why` filled.
std::string moveAside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = base;
  std::error_code ec;
  for (int n = 1; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
    aside = base + "." + std::to_string(n);
  if (std::rename(file.c_str(), aside.c_str()) != 0) {
    why = std::strerror(errno);
    return {};
  }
  // A write-ahead log left beside the old file must not be replayed into the fresh one.
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string side = file.string() + suffix;
    if (fs::exists(side, ec)) std::rename(side.c_str(), (aside + suffix).c_str());
  }
  fs::remove(file.string() + "-shm", ec);
  return aside;
}

}  // namespace

void SqlitePrefsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefsStore::StmtFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SqlitePrefsStore::SqlitePrefsStore(std::string file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqlitePrefsStore::OpenResult SqlitePrefsStore::open(const std::string& file) {
  std::error_code ec;
  const bool existed = fs::symlink_status(file, ec).type() != fs::file_type::not_found;

  sqlite3* raw = nullptr;
  const int openRc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file, raw));
  sqlite3* db = raw;

  auto failure = [&](int rc, std::string what) {
    OpenResult r;
    r.error = (!existed || isTransient(rc)) ? OpenError::Unusable : OpenError::Corrupt;
    r.message = std::move(what);
    return r;
  };
  if (openRc != SQLITE_OK) return failure(openRc, sqliteError(db, openRc));
  sqlite3_extended_result_codes(db, 1);
  // Short: this runs on the frame thread. A refused write is retried at the next save anyway.
  sqlite3_busy_timeout(db, 200);

  if (sqlite3_db_readonly(db, "main") == 1) return failure(SQLITE_READONLY, "the file is read-only");

  std::vector<std::string> rows;
  if (int rc = queryColumn(db, "PRAGMA quick_check", rows); rc != SQLITE_OK)
    return failure(rc, sqliteError(db, rc));
  if (rows.size() != 1 || rows[0] != "ok")
    return failure(SQLITE_CORRUPT, "quick_check failed: " + (rows.empty() ? std::string("no answer") : rows[0]));

  // Everything up to here only reads, so a file found damaged is moved aside exactly as it was.
  // The table may predate this code or come from elsewhere: insist on exactly our columns.
  bool hasTable = false;
  {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failure(rc, sqliteError(db, rc));
    Stmt guard(s);
    std::vector<std::pair<std::string, int>> cols;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      cols.emplace_back(name ? name : "", sqlite3_column_int(s, 1));
    }
    if (rc != SQLITE_DONE) return failure(rc, sqliteError(db, rc));
    const std::vector<std::pair<std::string, int>> want{{"key", 1}, {"type", 0}, {"int_value", 0}, {"text_value", 0}};
    if (!cols.empty() && cols != want) return failure(SQLITE_CORRUPT, "the prefs table has an unexpected layout");
    hasTable = !cols.empty();
  }

  if (hasTable) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failure(rc, sqliteError(db, rc));
    Stmt guard(s);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* k = static_cast<const char*>(sqlite3_column_blob(s, 0));
      const std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      const int type = sqlite3_column_int(s, 1);
      if (type == kTypeInt) {
        store->cache_.setInt(key, clampToInt(sqlite3_column_int64(s, 2)));
      } else if (type == kTypeText) {
        const auto* t = static_cast<const char*>(sqlite3_column_blob(s, 3));
        store->cache_.setString(key, std::string_view(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 3))));
      } else {
        return failure(SQLITE_CORRUPT, "a row has unknown type " + std::to_string(type));
      }
    }
    if (rc != SQLITE_DONE) return failure(rc, sqliteError(db, rc));
  }

  rows.clear();
  if (int rc = queryColumn(db, "PRAGMA journal_mode=WAL", rows); rc != SQLITE_OK)
    return failure(rc, sqliteError(db, rc));
  if (rows.empty() || rows[0] != "wal")
    logWarn("prefs: '" + file + "' cannot use a write-ahead log; journal mode is " +
            (rows.empty() ? std::string("unknown") : rows[0]));
  if (int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failure(rc, sqliteError(db, rc));
  if (int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failure(rc, sqliteError(db, rc));

  auto prepare = [&](Stmt& out, const char* sql) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    out.reset(s);
    return rc;
  };
  for (auto [stmt, sql] : {std::pair{&store->begin_, "BEGIN"}, std::pair{&store->commit_, "COMMIT"},
                           std::pair{&store->rollback_, "ROLLBACK"},
                           std::pair{&store->upsert_,
                                     "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
                                     " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                                     " int_value = excluded.int_value, text_value = excluded.text_value"},
                           std::pair{&store->wipe_, "DELETE FROM prefs"}}) {
    if (int rc = prepare(*stmt, sql); rc != SQLITE_OK) return failure(rc, sqliteError(db, rc));
  }

  OpenResult r;
  r.store = std::move(store);
  return r;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  if (!db_) return;
  save();
  // Statements must go before the connection; close_v2 would wait for them anyway.
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  wipe_.reset();
  db_.reset();
}

void SqlitePrefsStore::setInt(std::string_view key, int value) {
  if (const auto* v = cache_.find(key); v && std::holds_alternative<int>(*v) && std::get<int>(*v) == value) return;
  cache_.setInt(key, value);
  unsavedKeys_.emplace(key);
  if (!failed_) writeRow(key);
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
  if (const auto* v = cache_.find(key); v && std::holds_alternative<std::string>(*v) && std::get<std::string>(*v) == value)
    return;
  cache_.setString(key, value);
  unsavedKeys_.emplace(key);
  if (!failed_) writeRow(key);
}

void SqlitePrefsStore::deleteAll() {
  cache_.deleteAll();
  unsavedWipe_ = true;
  unsavedKeys_.clear();
  if (failed_ || !ensureTransaction()) return;
  if (int rc = runStep(wipe_.get()); rc != SQLITE_OK) fail("delete all: " + sqliteError(db_.get(), rc));
}

void SqlitePrefsStore::save() {
  if (failed_ && !replayUnsaved()) return;
  if (!inTransaction_) return;
  if (int rc = runStep(commit_.get()); rc != SQLITE_OK) {
    fail("commit: " + sqliteError(db_.get(), rc));
    return;
  }
  inTransaction_ = false;
  unsavedWipe_ = false;
  unsavedKeys_.clear();
  if (warned_) {
    warned_ = false;
    logInfo("prefs: '" + file_ + "' is being written again");
  }
}

bool SqlitePrefsStore::ensureTransaction() {
  if (inTransaction_) return true;
  if (int rc = runStep(begin_.get()); rc != SQLITE_OK) {
    fail("begin: " + sqliteError(db_.get(), rc));
    return false;
  }
  inTransaction_ = true;
  return true;
}

bool SqlitePrefsStore::writeRow(std::string_view key) {
  const MemoryPrefsStore::Value* v = cache_.find(key);
  if (!v) return true;  // nothing to write: only a replayed wipe can leave a key absent
  if (!ensureTransaction()) return false;
  sqlite3_stmt* s = upsert_.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(v)) {
    sqlite3_bind_int(s, 2, kTypeInt);
    sqlite3_bind_int(s, 3, *i);
    sqlite3_bind_null(s, 4);
  } else {
    const std::string& t = std::get<std::string>(*v);
    sqlite3_bind_int(s, 2, kTypeText);
    sqlite3_bind_null(s, 3);
    sqlite3_bind_text(s, 4, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
  if (int rc = runStep(s); rc != SQLITE_OK) {
    fail("write: " + sqliteError(db_.get(), rc));
    return false;
  }
  return true;
}

// Redoes, in a new transaction, every change the rolled-back one lost.
bool SqlitePrefsStore::replayUnsaved() {
  failed_ = false;
  if (!ensureTransaction()) return false;
  if (unsavedWipe_) {
    if (int rc = runStep(wipe_.get()); rc != SQLITE_OK) {
      fail("delete all: " + sqliteError(db_.get(), rc));
      return false;
    }
  }
  for (const std::string& key : unsavedKeys_)
    if (!writeRow(key)) return false;
  return true;
}

void SqlitePrefsStore::fail(std::string_view what) {
  if (!warned_) {
    warned_ = true;
    logWarn("prefs: cannot write '" + file_ + "' (" + std::string(what) +
            "); changes are kept in memory and retried at the next save");
  }
  if (sqlite3_get_autocommit(db_.get()) == 0) runStep(rollback_.get());
  inTransaction_ = false;
  failed_ = true;
}

std::unique_ptr<PrefsStore> openPrefsStore(const std::string& dataDir) {
  const fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
  // Deliberately not the engine log: that would print a second line for the same problem.
  auto unusable = [&](const std::string& reason) -> std::unique_ptr<PrefsStore> {
    std::fprintf(stderr, "backgammon: cannot use data directory '%s': %s; preferences will not be saved this run\n",
                 dir.c_str(), reason.c_str());
    std::fflush(stderr);
    return makeMemoryPrefs();
  };

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return unusable(ec.message());
  if (!fs::is_directory(dir, ec)) return unusable(ec ? ec.message() : std::strerror(ENOTDIR));
  if (std::string why = probeWritable(dir); !why.empty()) return unusable(why);

  const fs::path file = dir / "prefs.sqlite3";
  SqlitePrefsStore::OpenResult first = SqlitePrefsStore::open(file.string());
  if (first.store) return std::move(first.store);
  if (first.error != SqlitePrefsStore::OpenError::Corrupt) return unusable(first.message);

  std::string why;
  const std::string aside = moveAside(file, why);
  if (aside.empty()) return unusable("cannot move the damaged '" + file.string() + "' aside: " + why);
  logWarn("prefs: '" + file.string() + "' was unusable (" + first.message + "); moved it to '" + aside +
          "' and started with fresh preferences");

  SqlitePrefsStore::OpenResult fresh = SqlitePrefsStore::open(file.string());
  if (fresh.store) return std::move(fresh.store);
  return unusable(fresh.message);
}

}  // namespace eng
