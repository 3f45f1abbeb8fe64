#include "platform/prefs/sqlite_prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"
#include "platform/runtime/private_files.h"
#include "platform/runtime/program_name.h"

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

// The only answers that say the file itself is damaged. Everything else (a full disk, an I/O
// error, a lock, a read-only file) says nothing about its contents.
bool isCorruptCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

namespace {

using DbPtr = std::unique_ptr<sqlite3, void (*)(sqlite3*)>;
void closeDb(sqlite3* db) { sqlite3_close_v2(db); }

// Opens `file` with `flags`; the connection is returned even on failure so that its error text
// can be read.
int openDb(const std::string& file, int flags, DbPtr& out) {
  sqlite3* raw = nullptr;
  // Never through a symbolic link: a link planted in the data folder must not redirect writes.
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  out = DbPtr(raw, closeDb);
  if (raw) {
    // The file is outside input: whatever its schema holds never runs on our statements. No
    // trigger fires on our writes, no view is expanded, functions in the schema are limited to
    // harmless ones, and the schema itself cannot be written through the connection.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_extended_result_codes(raw, 1);
    // Short: this runs on the frame thread. A refused write is retried later anyway.
    sqlite3_busy_timeout(raw, 200);
  }
  return rc;
}

// Checks the file and loads every entry into `into`. Returns SQLITE_OK, or the code that
// stopped it with `why` filled; a table that is not ours counts as SQLITE_CORRUPT. Only reads.
int loadRows(sqlite3* db, MemoryPrefsStore& into, std::string& why) {
  std::vector<std::string> rows;
  if (int rc = queryColumn(db, "PRAGMA quick_check", rows); rc != SQLITE_OK) {
    why = sqliteError(db, rc);
    return rc;
  }
  // A row that breaks a constraint of the table (written by another program) is reported too,
  // but says nothing of the file's health: only damage counts.
  const auto damage = std::find_if(rows.begin(), rows.end(), [](const std::string& r) {
    return r != "ok" && r.rfind("CHECK constraint failed", 0) != 0 && r.rfind("NULL value in", 0) != 0;
  });
  if (rows.empty() || damage != rows.end()) {
    why = "quick_check failed: " + (rows.empty() ? std::string("no answer") : *damage);
    return SQLITE_CORRUPT;
  }
  // The table may predate this code or come from elsewhere: insist on exactly our columns.
  bool hasTable = false;
  {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
      why = sqliteError(db, rc);
      return rc;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
    std::vector<std::pair<std::string, int>> cols;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      cols.emplace_back(name ? name : "", sqlite3_column_int(s, 1));
    }
    if (rc != SQLITE_DONE) {
      why = sqliteError(db, rc);
      return rc;
    }
    // Our four columns must be there, `key` the whole primary key; columns of its own a table
    // may have beside them (they are not read), since the values can still be read.
    const std::vector<std::pair<std::string, int>> want{{"key", 1}, {"type", 0}, {"int_value", 0}, {"text_value", 0}};
    bool ours = true;
    for (const auto& w : want) ours = ours && std::find(cols.begin(), cols.end(), w) != cols.end();
    for (const auto& c : cols) ours = ours && (c.second == 0 || c.first == "key");
    if (!cols.empty() && !ours) {
      why = "the prefs table has an unexpected layout";
      return SQLITE_CORRUPT;
    }
    hasTable = !cols.empty();
  }
  if (!hasTable) return SQLITE_OK;

  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    why = sqliteError(db, rc);
    return rc;
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
  int skipped = 0;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* k = static_cast<const char*>(sqlite3_column_blob(s, 0));
    const std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const int type = sqlite3_column_int(s, 1);
    if (type == kTypeInt) {
      into.setInt(key, clampToInt(sqlite3_column_int64(s, 2)));
    } else if (type == kTypeText) {
      const auto* t = static_cast<const char*>(sqlite3_column_blob(s, 3));
      into.setString(key, std::string_view(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 3))));
    } else {
      // Not a value this game wrote: left in the file, not read.
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) {
    why = sqliteError(db, rc);
    return rc;
  }
  if (skipped > 0) logWarn("prefs: " + std::to_string(skipped) + " entries of an unknown type were not read");
  return SQLITE_OK;
}

// The schema's text without spaces or case, and without the clause SQLite drops when it keeps it.
std::string schemaShape(std::string_view sql) {
  std::string out;
  for (const char c : sql)
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (const auto at = out.find("ifnotexists"); at != std::string::npos) out.erase(at, 11);
  return out;
}

// Empty when the prefs table is exactly the one this game creates, with nothing attached to it
// that runs on a write (an index computes its expressions on every insert); else what differs.
// Only such a table is written: a store with anything else is read, and left as it is.
std::string foreignSchema(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = 'prefs'", -1, &s, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
  std::string why;
  while (why.empty() && sqlite3_step(s) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    const std::string t = type ? type : "", n = name ? name : "";
    if (t == "table") {
      if (!sql || schemaShape(sql) != schemaShape(kCreateTable)) why = "its prefs table is not the one this game makes";
    } else if (t == "index" && !sql) {
      // The primary key's own index.
    } else if (t == "trigger" || t == "view") {
      // Never run: triggers and views are switched off on every connection.
    } else {
      why = "it has " + std::string(t == "index" ? "an " : "a ") + t + " '" + n + "' on the prefs table";
    }
  }
  return why;
}

// Reads through a read-only connection in exclusive locking mode: in that mode SQLite keeps the
// write-ahead log's index in memory instead of a shared-memory side file, so the read needs no
// file created or grown (on a full disk the side file cannot be). Another process holding the
// file open makes this busy.
int loadExclusiveReadOnly(const std::string& file, MemoryPrefsStore& into, std::string& why) {
  DbPtr db(nullptr, closeDb);
  int rc = openDb(file, SQLITE_OPEN_READONLY, db);
  if (rc != SQLITE_OK) {
    why = sqliteError(db.get(), rc);
    return rc;
  }
  if ((rc = sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    why = sqliteError(db.get(), rc);
    return rc;
  }
  return loadRows(db.get(), into, why);
}

// "file:" URI of a path, with the characters a URI gives meaning to escaped.
std::string fileUri(const std::string& path) {
  std::string out = "file:";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Loads `file` without creating, growing or writing any file, side files included. Returns the
// SQLite code with `why` filled on failure.
int loadWithoutWriting(const std::string& file, MemoryPrefsStore& into, std::string& why) {
  std::error_code ec;
  int rc = SQLITE_OK;
  const std::string wal = file + "-wal";
  if (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0) {
    // Everything is in the main file (an empty log may be left by a connection that failed). Read it as immutable: SQLite then takes no locks and
    // opens no side file, so nothing at all is created beside it.
    DbPtr db(nullptr, closeDb);
    rc = openDb(fileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db);
    return rc == SQLITE_OK ? loadRows(db.get(), into, why) : (why = sqliteError(db.get(), rc), rc);
  }
  // A game has the file open (or was killed): its side files exist, so a plain read-only
  // connection creates nothing; failing that, the in-memory index reads the log as it is.
  {
    DbPtr db(nullptr, closeDb);
    rc = openDb(file, SQLITE_OPEN_READONLY, db);
    rc = rc == SQLITE_OK ? loadRows(db.get(), into, why) : (why = sqliteError(db.get(), rc), rc);
  }
  if (rc == SQLITE_OK || isCorruptCode(rc)) return rc;
  into.deleteAll();
  return loadExclusiveReadOnly(file, into, why);
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::string file) : file_(std::move(file)) {}

SqlitePrefsStore::OpenResult SqlitePrefsStore::open(const std::string& file) {
  std::error_code ec;
  const bool existed = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file));
  auto refuse = [](OpenError e, std::string why) {
    OpenResult r;
    r.error = e;
    r.message = std::move(why);
    return r;
  };

  DbPtr db(nullptr, closeDb);
  std::string why;
  int rc = SQLITE_OK;
  if (!existed) {
    // SQLite would create the file with mode 0644; an empty file is an empty database, so it is
    // made here, private, and never through a link planted under its name. Its side files take
    // the same mode.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return refuse(OpenError::Unreadable, std::strerror(errno));
    ::close(fd);
  }
  if (existed && ::access(file.c_str(), W_OK) != 0) {
    // Not ours to write: read it without a read-write connection, which would create SQLite's
    // side files beside it.
    why = "the file is read-only";
    rc = SQLITE_READONLY;
  } else if ((rc = openDb(file, SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE), db)) != SQLITE_OK) {
    why = sqliteError(db.get(), rc);
    db.reset();
    if (!existed) return refuse(OpenError::Unreadable, why);
  } else {
    rc = loadRows(db.get(), store->cache_, why);
  }
  if (isCorruptCode(rc)) return refuse(OpenError::Corrupt, why);

  if (rc == SQLITE_READONLY) {
    std::string again;
    const int rc2 = loadWithoutWriting(file, store->cache_, again);
    if (isCorruptCode(rc2)) return refuse(OpenError::Corrupt, again);
    if (rc2 != SQLITE_OK) return refuse(OpenError::Unreadable, again);
    store->lastAttempt_ = Clock::now();
    store->warnOnce("prefs: '" + file + "' is read-only; changes will not be kept");
    return OpenResult{std::move(store)};
  }
  if (rc != SQLITE_OK) {
    // The file could not be read the usual way (a full disk or a read-only folder cannot hold
    // SQLite's side files, say): read it without them, keep the values and write later.
    db.reset();
    store->cache_.deleteAll();
    std::string again;
    const int rc2 = loadWithoutWriting(file, store->cache_, again);
    if (isCorruptCode(rc2)) return refuse(OpenError::Corrupt, again);
    if (rc2 != SQLITE_OK) return refuse(OpenError::Unreadable, why);
    store->lastAttempt_ = Clock::now();
    store->warnOnce("prefs: cannot write '" + file + "' (" + why +
                    "); changes are kept in memory and written once the file can be written again");
    return OpenResult{std::move(store)};
  }

  if (std::string foreign = foreignSchema(db.get()); !foreign.empty()) {
    // Readable, so not moved aside; but not ours to write into either.
    store->foreign_ = foreign;
    store->lastAttempt_ = Clock::now();
    store->warnOnce("prefs: '" + file + "' is not written (" + foreign +
                    "); its values are read and changes are kept in memory for this run");
    return OpenResult{std::move(store)};
  }
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    store->lastAttempt_ = Clock::now();
    store->warnOnce("prefs: '" + file + "' is read-only; changes will not be kept");
    return OpenResult{std::move(store)};
  }
  db.reset();  // connect() opens the connection that writes
  if (int setup = store->connect(why); setup != SQLITE_OK) {
    if (isCorruptCode(setup)) return refuse(OpenError::Corrupt, why);
    store->lastAttempt_ = Clock::now();
    store->warnOnce("prefs: cannot write '" + file + "' (" + why +
                    "); changes are kept in memory and written once the file can be written again");
  }
  return OpenResult{std::move(store)};
}

SqlitePrefsStore::ReadResult SqlitePrefsStore::readOnly(const std::string& file) {
  ReadResult out;
  MemoryPrefsStore values;
  const int rc = loadWithoutWriting(file, values, out.error);
  if (rc != SQLITE_OK) return out;
  out.error.clear();
  out.entries = values.entries();
  return out;
}

int SqlitePrefsStore::connect(std::string& why) {
  if (!foreign_.empty()) {
    why = foreign_;
    return SQLITE_READONLY;
  }
  DbPtr conn(nullptr, closeDb);
  int rc = openDb(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, conn);
  sqlite3* db = conn.get();
  auto failed = [&](int code) {
    why = sqliteError(db, code);
    return code;
  };
  if (rc != SQLITE_OK) return failed(rc);
  if (sqlite3_db_readonly(db, "main") == 1) {
    why = "the file is read-only";
    return SQLITE_READONLY;
  }
  std::vector<std::string> rows;
  if ((rc = queryColumn(db, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return failed(rc);
  if (rows.empty() || rows[0] != "wal")
    logWarn("prefs: '" + file_ + "' cannot use a write-ahead log; journal mode is " +
            (rows.empty() ? std::string("unknown") : rows[0]));
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
  if ((rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);

  Stmt begin, commit, rollback, upsert, wipe;
  for (auto [stmt, sql] : {std::pair{&begin, "BEGIN"}, std::pair{&commit, "COMMIT"}, std::pair{&rollback, "ROLLBACK"},
                           std::pair{&upsert,
                                     "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
                                     " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                                     " int_value = excluded.int_value, text_value = excluded.text_value"},
                           std::pair{&wipe, "DELETE FROM prefs"}}) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    stmt->reset(s);
    if (rc != SQLITE_OK) return failed(rc);
  }
  db_.reset(conn.release());
  begin_ = std::move(begin);
  commit_ = std::move(commit);
  rollback_ = std::move(rollback);
  upsert_ = std::move(upsert);
  wipe_ = std::move(wipe);
  inTransaction_ = false;
  failed_ = false;
  return SQLITE_OK;
}

void SqlitePrefsStore::disconnect() {
  // Statements must go before the connection; close_v2 would wait for them anyway.
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  wipe_.reset();
  db_.reset();
  inTransaction_ = false;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  // A store refused at open has nothing to write and must not touch the file.
  if (db_ || unsavedWipe_ || !unsavedKeys_.empty()) save();
  disconnect();
}

void SqlitePrefsStore::setInt(std::string_view key, int value) {
  if (const auto* v = cache_.find(key); v && std::holds_alternative<int>(*v) && std::get<int>(*v) == value) return;
  noteChange();
  cache_.setInt(key, value);
  unsavedKeys_.emplace(key);
  if (writable()) writeRow(key);
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
  if (const auto* v = cache_.find(key); v && std::holds_alternative<std::string>(*v) && std::get<std::string>(*v) == value)
    return;
  noteChange();
  cache_.setString(key, value);
  unsavedKeys_.emplace(key);
  if (writable()) writeRow(key);
}

void SqlitePrefsStore::deleteAll() {
  noteChange();
  cache_.deleteAll();
  unsavedWipe_ = true;
  unsavedKeys_.clear();
  if (!writable() || !ensureTransaction()) return;
  if (int rc = runStep(wipe_.get()); rc != SQLITE_OK) fail("delete all: " + sqliteError(db_.get(), rc));
}

void SqlitePrefsStore::endFrame() {
  // After a failure the next attempt waits a little: a full disk is not retried sixty times a
  // second.
  if (!writable() && !retryDue()) return;
  save();
}

void SqlitePrefsStore::save() {
  if (!db_) {
    std::string why;
    if (connect(why) != SQLITE_OK) {
      lastAttempt_ = Clock::now();
      warnOnce("prefs: cannot write '" + file_ + "' (" + why +
               "); changes are kept in memory and written once the file can be written again");
      return;
    }
    failed_ = true;  // everything since open is still to be written
  }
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

bool SqlitePrefsStore::retryDue() { return Clock::now() - lastAttempt_ >= retryInterval_; }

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
  warnOnce("prefs: cannot write '" + file_ + "' (" + std::string(what) +
           "); changes are kept in memory and written once the file can be written again");
  if (sqlite3_get_autocommit(db_.get()) == 0) runStep(rollback_.get());
  inTransaction_ = false;
  failed_ = true;
  lastAttempt_ = Clock::now();
}

void SqlitePrefsStore::warnOnce(const std::string& text) {
  if (warned_) return;
  warned_ = true;
  logWarn(text);
}

std::unique_ptr<PrefsStore> openPrefsStore(const std::string& dataDir) {
  const fs::path dir(dataDir);
  // Deliberately not the engine log: that would print a second line for the same problem.
  auto unusable = [&](const std::string& reason) -> std::unique_ptr<PrefsStore> {
    std::fprintf(stderr, "%s: cannot use data directory '%s': %s; preferences will not be saved this run\n",
                 programName().c_str(), dir.c_str(), reason.c_str());
    std::fflush(stderr);
    return makeMemoryPrefs();
  };
  if (dataDir.empty()) return unusable("no data directory");
  if (std::string why = makePrivateDirectory(dataDir); !why.empty()) return unusable(why);

  const fs::path file = dir / "prefs.sqlite3";
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) {
    if (std::string why = probeWritable(dir); !why.empty()) return unusable(why);
  } else if (std::string why = checkOwnedRegularFile(file.string()); !why.empty()) {
    return unusable("'" + file.string() + "' " + why);
  }

  SqlitePrefsStore::OpenResult first = SqlitePrefsStore::open(file.string());
  if (first.store) return std::move(first.store);
  if (first.error != SqlitePrefsStore::OpenError::Corrupt)
    return unusable(first.message + " (the file is left as it is)");

  std::string why;
  const std::string aside = moveAside(file, why);
  if (aside.empty()) return unusable("cannot move the damaged '" + file.string() + "' aside: " + why);
  logWarn("prefs: '" + file.string() + "' was unusable (" + first.message + "); moved it to '" + aside +
          "' and started with fresh preferences");

  SqlitePrefsStore::OpenResult fresh = SqlitePrefsStore::open(file.string());
  if (fresh.store) return std::move(fresh.store);
  return unusable(fresh.message);
}

PrefsReadResult readPrefsStore(const std::string& dataDir) {
  PrefsReadResult out;
  const fs::path file = fs::path(dataDir) / "prefs.sqlite3";
  struct stat st {};
  if (::stat(dataDir.c_str(), &st) != 0) {
    if (errno == ENOENT) return out;  // nothing stored yet
    out.error = "cannot read the data directory '" + dataDir + "': " + std::strerror(errno);
    return out;
  }
  if (!S_ISDIR(st.st_mode)) {
    out.error = "'" + dataDir + "' is not a directory";
    return out;
  }
  if (::access(dataDir.c_str(), R_OK | X_OK) != 0) {
    out.error = "cannot read the data directory '" + dataDir + "': " + std::strerror(errno);
    return out;
  }
  if (::lstat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return out;
    out.error = "cannot read '" + file.string() + "': " + std::strerror(errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.error = "'" + file.string() + "' is not a regular file";
    return out;
  }
  SqlitePrefsStore::ReadResult r = SqlitePrefsStore::readOnly(file.string());
  if (!r.error.empty()) {
    out.error = "cannot read '" + file.string() + "': " + r.error;
    return out;
  }
  out.entries = std::move(r.entries);
  return out;
}

}  // namespace eng
