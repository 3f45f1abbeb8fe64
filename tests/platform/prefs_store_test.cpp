/*
 * Runs the key-value preference stores through what callers rely on: values that keep their type,
 * survive a restart and stay usable when the disk does not cooperate. One set of contract tests
 * covers the memory and SQLite stores alike; later tests work on SQLite files in temporary
 * directories. A typical disk test writes through openPrefsStore, closes the store by leaving its
 * scope so that pending values are committed, alters or inspects the file through a separate
 * connection, then opens it again. openPrefsStore may hand back a memory store instead, so many
 * disk tests check the type first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards (permissions restored first).
class TempDir {
 public:
  // mkdtemp replaces the X characters in place, so it needs a writable string, and the path is
  // stored after the call.
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = tmpl;
  }
  // Each directory gets its owner rights back as it is visited, before the iterator steps into it;
  // a folder left at 0500 would otherwise refuse to give up its contents. Errors go into ec
  // because a destructor must not throw.
  ~TempDir() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string sub(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Counts a name when one or more digits and nothing else follow the prefix:
// prefs.sqlite3.corrupt-17 matches, prefs.sqlite3.corrupt-17-wal does not. This keeps side files
// out of the count.
std::vector<fs::path> asideFiles(const fs::path& dir) {
  const std::string prefix = "prefs.sqlite3.corrupt-";
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

// Reads the table through a separate connection, as another process would: "key=value" rows.
std::vector<std::string> rowsInFile(const std::string& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // A read-only open does not create a missing database, so a store that wrote nothing is reported
  // as a failure instead of an empty list.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file;
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs ORDER BY key", -1, &st, nullptr) !=
      SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      // SQL NULL comes back as a null pointer, which marks a row holding an integer. Key games
      // with int_value 42 becomes games=42, key player with text ann becomes player=ann.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
                     (text ? std::string(text) : std::to_string(sqlite3_column_int(st, 1))));
    }
  }
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // one; finalizing a null statement does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Opening does not fail when the disk cannot be used but yields a memory store, which would
// satisfy many of the checks below without touching a file. The cast tells the two apart.
bool isSqliteStore(const eng::PrefsStore& s) { return dynamic_cast<const eng::SqlitePrefsStore*>(&s) != nullptr; }

// Keys are outside input: these must round-trip as data, never act as SQL.
const std::string kNastyKey = "it's\"; DROP TABLE prefs; --";
// The explicit length 3 carries the NUL and the b after it; from a plain literal the string would
// be just a.
const std::string kNulKey = std::string("a\0b", 3);

// ---- behaviour every store shares -------------------------------------------------------

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<eng::PrefsStore>(const TempDir&)> make;
};

class PrefsStoreContract : public testing::TestWithParam<StoreKind> {
 protected:
  // Must stay declared before store_: it has to exist when store_ is built from it, and it is
  // destroyed afterwards, so the store closes before its directory is deleted.
  TempDir dir_;
  std::unique_ptr<eng::PrefsStore> store_ = GetParam().make(dir_);
};

TEST_P(PrefsStoreContract, AbsentKeysReadAsZeroAndEmpty) {
  EXPECT_FALSE(store_->hasKey("missing"));
  EXPECT_EQ(store_->getInt("missing"), 0);
  EXPECT_EQ(store_->getString("missing"), "");
  EXPECT_TRUE(store_->entries().empty());
}

TEST_P(PrefsStoreContract, SetReplacesValueAndType) {
  store_->setInt("k", 7);
  EXPECT_TRUE(store_->hasKey("k"));
  EXPECT_EQ(store_->getInt("k"), 7);
  EXPECT_EQ(store_->getString("k"), "");  // the other type reads as the default

  store_->setString("k", "seven");
  EXPECT_EQ(store_->getString("k"), "seven");
  EXPECT_EQ(store_->getInt("k"), 0);

  store_->setInt("k", -3);
  EXPECT_EQ(store_->getInt("k"), -3);
  EXPECT_EQ(store_->getString("k"), "");
  ASSERT_EQ(store_->entries().size(), 1u);
}

TEST_P(PrefsStoreContract, EntriesAreSortedByKey) {
  store_->setInt("b", 2);
  store_->setString("c", "x");
  store_->setInt("a", 1);
  const auto e = store_->entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].key, "a");
  EXPECT_EQ(e[1].key, "b");
  EXPECT_EQ(e[2].key, "c");
  EXPECT_EQ(std::get<std::string>(e[2].value), "x");
}

TEST_P(PrefsStoreContract, DeleteAllRemovesEverythingAndStoreStaysUsable) {
  store_->setInt("a", 1);
  store_->setString("b", "x");
  // Saving first makes deleteAll face values that are already stored, not just ones waiting to be
  // written.
  store_->save();
  store_->deleteAll();
  EXPECT_FALSE(store_->hasKey("a"));
  EXPECT_FALSE(store_->hasKey("b"));
  EXPECT_TRUE(store_->entries().empty());
  store_->setInt("a", 5);
  EXPECT_EQ(store_->getInt("a"), 5);
}

// A reader that saw the same change count has seen every value as it still is: every write that
// changes a value moves the count, and reading never does.
TEST_P(PrefsStoreContract, EveryChangeOfAValueMovesTheChangeCount) {
  std::uint64_t seen = store_->changeCount();
  // Compares with the count left by the previous call and then takes the new one, so each call
  // answers for just the operations since the last. Equality is the test; by how much the count
  // moves is left open.
  const auto moved = [&] {
    const bool m = store_->changeCount() != seen;
    seen = store_->changeCount();
    return m;
  };
  store_->setInt("a", 1);
  EXPECT_TRUE(moved()) << "a new int";
  store_->setInt("a", 2);
  EXPECT_TRUE(moved()) << "an int replaced";
  store_->setString("a", "x");
  EXPECT_TRUE(moved()) << "the type replaced";
  store_->setString("a", "y");
  EXPECT_TRUE(moved()) << "a string replaced";
  store_->save();
  store_->endFrame();
  (void)store_->getInt("a");
  (void)store_->getString("a");
  (void)store_->hasKey("a");
  (void)store_->entries();
  EXPECT_FALSE(moved()) << "reads and saves";
  store_->deleteAll();
  EXPECT_TRUE(moved()) << "everything deleted";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsStoreContract,
    testing::Values(StoreKind{"Memory", [](const TempDir&) { return eng::makeMemoryPrefs(); }},
                    StoreKind{"Sqlite", [](const TempDir& d) { return eng::openPrefsStore(d.path().string()); }}),
    [](const testing::TestParamInfo<StoreKind>& i) { return std::string(i.param.name); });

// ---- the SQLite store on disk -----------------------------------------------------------

class PrefsSqliteTest : public testing::Test {
 protected:
  TempDir dir_;
  std::string dataDir_ = dir_.sub("data");
};

TEST_F(PrefsSqliteTest, ValuesSurviveReopen) {
  {
    // The inner scope ends this store before the file is opened again, so the second half reads
    // what reached the disk and not values still held in memory.
    auto s = eng::openPrefsStore(dataDir_);
    ASSERT_TRUE(isSqliteStore(*s));
    s->setInt("wins", 12);
    s->setInt("min", INT_MIN);
    s->setInt("max", INT_MAX);
    s->setString("name", "Zoë \"the cube\" 🎲");
    s->setString("empty", "");
    s->setInt("retyped", 4);
    s->setString("retyped", "now text");
    s->setString(kNastyKey, "quoted'value");
    s->setInt(kNulKey, 9);
    s->save();
    s->setInt("wins", 13);  // after the save: the destructor must commit it
  }
  auto s = eng::openPrefsStore(dataDir_);
  ASSERT_TRUE(isSqliteStore(*s));
  EXPECT_EQ(s->getInt("wins"), 13);
  EXPECT_EQ(s->getInt("min"), INT_MIN);
  EXPECT_EQ(s->getInt("max"), INT_MAX);
  EXPECT_EQ(s->getString("name"), "Zoë \"the cube\" 🎲");
  EXPECT_TRUE(s->hasKey("empty"));
  EXPECT_EQ(s->getString("retyped"), "now text");
  EXPECT_EQ(s->getInt("retyped"), 0);
  EXPECT_EQ(s->getString(kNastyKey), "quoted'value");
  EXPECT_EQ(s->getInt(kNulKey), 9);
  // Would be true if the key a, NUL, b had been cut at its NUL.
  EXPECT_FALSE(s->hasKey("a"));
  // wins, min, max, name, empty, retyped and the two odd keys make eight; the second write to wins
  // and to retyped adds no row.
  EXPECT_EQ(s->entries().size(), 8u);
  EXPECT_TRUE(asideFiles(dataDir_).empty()) << "a healthy file was treated as damaged";
}

TEST_F(PrefsSqliteTest, DeleteAllSurvivesReopen) {
  {
    auto s = eng::openPrefsStore(dataDir_);
    s->setInt("a", 1);
    s->setString("b", "x");
    s->save();
    s->deleteAll();
    // Set after the deletion with no save between them, so the order has to survive as well:
    // applied the other way round, the deletion would take c with it.
    s->setInt("c", 3);
  }
  auto s = eng::openPrefsStore(dataDir_);
  EXPECT_FALSE(s->hasKey("a"));
  EXPECT_FALSE(s->hasKey("b"));
  EXPECT_EQ(s->getInt("c"), 3);
  EXPECT_EQ(s->entries().size(), 1u);
}

TEST_F(PrefsSqliteTest, CreatesMissingParentDirectories) {
  const std::string deep = dir_.sub("a/b/c");
  {
    auto s = eng::openPrefsStore(deep);
    ASSERT_TRUE(isSqliteStore(*s));
    s->setInt("x", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(fs::path(deep) / "prefs.sqlite3"));
  EXPECT_EQ(eng::openPrefsStore(deep)->getInt("x"), 1);
}

// Another connection sees a set as soon as the frame that made it ends, with the store still
// open and no save() call.
TEST_F(PrefsSqliteTest, SetIsDurableByEndOfFrame) {
  auto s = eng::openPrefsStore(dataDir_);
  ASSERT_TRUE(isSqliteStore(*s));
  s->setInt("games", 41);
  s->setInt("games", 42);
  s->setString("player", "ann");
  s->endFrame();

  const std::string file = (fs::path(dataDir_) / "prefs.sqlite3").string();
  // Read while s is still open, so the rows cannot come from a commit in its destructor.
  EXPECT_EQ(rowsInFile(file), (std::vector<std::string>{"games=42", "player=ann"}));
}

// While another connection holds the write lock our writes are refused; the values stay
// readable and reach the file at the first save after the lock is gone.
TEST_F(PrefsSqliteTest, RefusedWriteIsRetriedAtNextSave) {
  auto s = eng::openPrefsStore(dataDir_);
  ASSERT_TRUE(isSqliteStore(*s));
  // With no waiting time the next endFrame tries again at once; otherwise the result would depend
  // on how fast the test runs.
  static_cast<eng::SqlitePrefsStore&>(*s).setRetryInterval(std::chrono::milliseconds(0));
  s->setInt("a", 1);
  // Ends the store's own write first. With a write transaction still open here, BEGIN IMMEDIATE
  // below would itself be refused.
  s->endFrame();

  sqlite3* other = nullptr;
  const std::string file = (fs::path(dataDir_) / "prefs.sqlite3").string();
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, and holds it
  // until the ROLLBACK.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::LogCapture log;
  s->setInt("b", 2);
  s->setString("a", "text now");
  EXPECT_TRUE(log.contains("cannot write")) << "a refused write must be logged";
  EXPECT_EQ(s->getInt("b"), 2);
  EXPECT_EQ(s->getString("a"), "text now");
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  s->endFrame();
  // The key a held 1 before the lock; its refused change of type and the new key b both arrive
  // with the one retry.
  EXPECT_EQ(rowsInFile(file), (std::vector<std::string>{"a=text now", "b=2"}));
}

// A process that dies without running destructors keeps everything set before its last frame ended.
TEST_F(PrefsSqliteTest, SetSurvivesProcessDyingAfterEndOfFrame) {
  // The child works on its own copy of the process. _exit also skips GoogleTest's end-of-run work
  // there, and the exit status is the way the child reports that it had a SQLite store.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto s = eng::openPrefsStore(dataDir_);
    s->setInt("streak", 5);
    s->endFrame();
    _exit(isSqliteStore(*s) ? 0 : 1);  // no destructor, no final commit
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(eng::openPrefsStore(dataDir_)->getInt("streak"), 5);
}

// ---- damaged files are moved aside --------------------------------------------------------

void makeDbWith(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT macros need a function returning void, and a failure leaves just this helper; the
  // calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dataDir, const fs::path& file)> damage;
};

class PrefsRecoveryTest : public testing::TestWithParam<DamageCase> {};

TEST_P(PrefsRecoveryTest, DamagedFileIsMovedAsideAndAFreshStoreUsed) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  GetParam().damage(dir.path(), file);
  const std::string before = readFile(file);
  ASSERT_FALSE(before.empty());

  eng::LogCapture log;
  {
    auto s = eng::openPrefsStore(dir.path().string());
    ASSERT_TRUE(isSqliteStore(*s));
    EXPECT_TRUE(s->entries().empty());
    s->setInt("wins", 3);
  }
  const auto aside = asideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a mismatch prints the message and not two binary files.
  EXPECT_TRUE(readFile(aside[0]) == before) << "the damaged file must be kept untouched";
  EXPECT_TRUE(log.contains(aside[0].filename().string())) << "no log line names the moved file";

  // The fresh file is healthy: reopening keeps the value and moves nothing else aside.
  EXPECT_EQ(eng::openPrefsStore(dir.path().string())->getInt("wins"), 3);
  EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsRecoveryTest,
    testing::Values(
        DamageCase{"Garbage",
                   [](const fs::path&, const fs::path& f) {
                     std::string junk;
                     for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 131 + 7) & 0xff);
                     writeFile(f, junk);
                   }},
        DamageCase{"WrongSchema",
                   [](const fs::path&, const fs::path& f) {
                     // A well-formed database whose prefs table lacks the key, int_value and
                     // text_value columns, so it opens but the values cannot be read.
                     makeDbWith(f, "CREATE TABLE prefs (name TEXT, value BLOB); INSERT INTO prefs VALUES ('a', x'00');");
                   }},
        DamageCase{"DamagedPages",
                   [](const fs::path& d, const fs::path& f) {
                     {
                       // 400 strings of 64 bytes come to 25,600 bytes before any keys, enough to
                       // pass the size needed below. Leaving the braces closes the store before
                       // its file is read.
                       auto s = eng::openPrefsStore(d.string());
                       for (int i = 0; i < 400; ++i) s->setString("key" + std::to_string(i), std::string(64, 'v'));
                     }
                     std::string bytes = readFile(f);
                     ASSERT_GT(bytes.size(), 3 * 4096u);
                     // Overwrites bytes 4096 to 12287 and spares the first 4096, which hold the
                     // SQLite header. The file still looks like a database at first, and the
                     // damage shows once further pages are read.
                     for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
                     writeFile(f, bytes);
                   }}),
    [](const testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

// ---- a directory that cannot be used ------------------------------------------------------

// Expects a working memory store and exactly one stderr line naming `dataDir` and `reason`.
void expectMemoryFallback(const std::string& dataDir, const std::string& reason) {
  // Capture covers just the open, where the message is due. The later writes and save must work
  // but have no part in the text compared.
  testing::internal::CaptureStderr();
  auto s = eng::openPrefsStore(dataDir);
  const std::string err = testing::internal::GetCapturedStderr();

  ASSERT_NE(s, nullptr);
  EXPECT_NE(dynamic_cast<eng::MemoryPrefsStore*>(s.get()), nullptr);
  s->setInt("wins", 2);
  s->setString("name", "x");
  s->save();
  EXPECT_EQ(s->getInt("wins"), 2);
  EXPECT_EQ(s->getString("name"), "x");

  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err, "backgammon: cannot use data directory '" + dataDir + "': " + reason +
                     "; preferences will not be saved this run\n");
}

// These failures come from the kind of file in the way and not from permissions, so they happen to
// root as well. The first path needs a folder made under a file, the second is the file itself.
TEST(PrefsUnusableDirTest, PathUnderARegularFileFallsBackToMemory) {
  TempDir dir;
  writeFile(dir.path() / "plain", "not a directory");
  expectMemoryFallback(dir.sub("plain/data"), "Not a directory");
  expectMemoryFallback(dir.sub("plain"), "Not a directory");
}

TEST(PrefsUnusableDirTest, ReadOnlyDirectoryFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through directory permissions";
  TempDir dir;
  const std::string ro = dir.sub("ro");
  // Mode 0500 lets the owner list and enter the folder but create nothing in it, so neither a
  // database nor a subfolder can be made. TempDir restores the rights afterwards.
  ASSERT_EQ(mkdir(ro.c_str(), 0500), 0);
  expectMemoryFallback(ro, "Permission denied");
  expectMemoryFallback(ro + "/data", "Permission denied");
}

// ---- JSON -----------------------------------------------------------------------------

TEST(PrefsJsonTest, ObjectHoldsEveryEntrySortedWithNativeTypes) {
  eng::MemoryPrefsStore s;
  EXPECT_EQ(eng::prefsToJson(s), "{}");
  s.setString("zeta", "last");
  s.setInt("alpha", -12);
  s.setInt("Beta", 0);  // upper case sorts before lower case: byte order
  // Digits stored as a string stay quoted in the JSON, while integers appear bare, so a reader can
  // tell the types apart.
  s.setString("mid", "7");
  EXPECT_EQ(eng::prefsToJson(s), R"({"Beta":0,"alpha":-12,"mid":"7","zeta":"last"})");
}

TEST(PrefsJsonTest, StringsAreEscaped) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases{
      {"plain", R"("plain")"},
      {"", R"("")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(C:\dir\)", R"("C:\\dir\\")"},
      {"line\nnext\ttab\r", R"("line\u000anext\u0009tab\u000d")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
      {"Zoë · 🎲 ∞", "\"Zoë · 🎲 ∞\""},
      {"bad\xff" "byte", R"("bad\ufffdbyte")"},
      {"cut\xe2\x82", R"("cut\ufffd\ufffd")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},  // a UTF-16 surrogate is not UTF-8
      {"\xc0\xaf", R"("\ufffd\ufffd")"},            // overlong '/'
  };
  for (const Case& c : cases) {
    eng::MemoryPrefsStore value;
    value.setString("k", c.in);
    EXPECT_EQ(eng::prefsToJson(value), "{\"k\":" + c.out + "}") << "value: " << c.in;
    eng::MemoryPrefsStore key;
    key.setInt(c.in, 1);
    EXPECT_EQ(eng::prefsToJson(key), "{" + c.out + ":1}") << "key: " << c.in;
  }
}

}  // namespace

// ---- trouble that says nothing about the file: it stays where it is -------------------------

namespace {

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process, as an ordinary user when the tests run as root (root writes
// through file permissions, so a read-only file is only read-only to someone else), and
// returns its exit status. `owned` is handed to that user first.
int runAsOrdinaryUser(const fs::path& owned, const std::function<int()>& body) {
  // The owner has to change before the fork, while the process is still root. Results 90 to 94
  // belong to this helper, so body should keep to other values; 94 means the child did not exit
  // normally, for example after a signal.
  const bool root = geteuid() == 0;
  if (root) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(owned, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (lchown(it->path().c_str(), kNobody, kNobody) != 0) return 90;
    if (lchown(owned.c_str(), kNobody, kNobody) != 0) return 90;
  }
  const pid_t pid = fork();
  if (pid < 0) return 91;
  if (pid == 0) {
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group.
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(92);
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 93;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 94;
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives a test a store with two known values. It closes on return, so the file can then be altered
// or opened by others.
void writeStats(const std::string& dataDir) {
  auto s = eng::openPrefsStore(dataDir);
  ASSERT_TRUE(isSqliteStore(*s));
  s->setInt("PLAYER_1AIPW", 7);
  s->setString("name", "kept");
}

// ---- a store someone else has been at ---------------------------------------------------

// Runs `sql` on the store as another program would, triggers and all.
void alterStore(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

long long countRows(const fs::path& file, const char* table) {
  sqlite3* db = nullptr;
  // Stays -1 when the file or table cannot be read, so a failed count cannot pass for an empty
  // table.
  long long n = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

struct TriggerCase {
  const char* name;
  const char* trigger;  // on a store holding PLAYER_1AIPW = 7 and name = kept, with a table `side`
};
class PrefsStoreTrigger : public testing::TestWithParam<TriggerCase> {};

// A trigger planted in the store never runs on the game's writes: the values are the game's, and
// the trigger's own table (which each one fills as it acts) stays empty.
TEST_P(PrefsStoreTrigger, NeverRunsOnTheGamesWrites) {
  TempDir dir;
  const std::string data = dir.sub("data");
  writeStats(data);
  const fs::path file = fs::path(data) / "prefs.sqlite3";
  alterStore(file, std::string("CREATE TABLE side (v BLOB); ") + GetParam().trigger);
  {
    auto s = eng::openPrefsStore(data);
    ASSERT_TRUE(isSqliteStore(*s));
    EXPECT_EQ(s->getInt("PLAYER_1AIPW"), 7);
    // The writes that follow change an existing key, add a new one, delete everything and insert
    // again, so the update, insert and delete triggers below each meet a write that could set them
    // off.
    s->setInt("PLAYER_1AIPW", 8);
    s->setInt("AIAIPW", 1);
    s->endFrame();
    s->deleteAll();
    s->setInt("PLAYER_1AIPW", 9);
    s->setString("name", "again");
    s->save();
  }
  EXPECT_EQ(rowsInFile(file.string()), (std::vector<std::string>{"PLAYER_1AIPW=9", "name=again"}));
  EXPECT_EQ(countRows(file, "side"), 0) << "the trigger ran";
  EXPECT_TRUE(asideFiles(data).empty());
}

// RAISE(ABORT) undoes the statement together with its row in side, so that case is caught by the
// rows instead: a refused deletion would leave AIAIPW behind. The recursive trigger would add 1000
// rows, and the blob one a million bytes, had they run.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsStoreTrigger,
    testing::Values(
        TriggerCase{"ThatWipesTheStatisticsOnAnUpdate",
                    "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN INSERT INTO side VALUES (1); DELETE FROM prefs; END;"},
        TriggerCase{"ThatRewritesEveryInsert",
                    "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN INSERT INTO side VALUES (1);"
                    " UPDATE prefs SET int_value = 0 WHERE key = new.key; END;"},
        TriggerCase{"ThatGrowsTheFile",
                    "CREATE TRIGGER t BEFORE UPDATE ON prefs BEGIN INSERT INTO side VALUES (zeroblob(1000000)); END;"},
        TriggerCase{"ThatTakesMinutes",
                    "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN INSERT INTO side WITH RECURSIVE c(x) AS"
                    " (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) SELECT x FROM c; END;"},
        TriggerCase{"ThatRefusesADelete",
                    "CREATE TRIGGER t BEFORE DELETE ON prefs BEGIN INSERT INTO side VALUES (1);"
                    " SELECT RAISE(ABORT, 'no'); END;"}),
    [](const testing::TestParamInfo<TriggerCase>& i) { return std::string(i.param.name); });

struct ForeignSchemaCase {
  const char* name;
  const char* sql;  // run on a store holding PLAYER_1AIPW = 7 and name = kept
};
class PrefsStoreForeignSchema : public testing::TestWithParam<ForeignSchemaCase> {};

// A store whose values can be read is not moved aside for what else it holds: the values are
// read, and the file keeps them.
TEST_P(PrefsStoreForeignSchema, IsReadAndNotMovedAside) {
  TempDir dir;
  const std::string data = dir.sub("data");
  writeStats(data);
  const fs::path file = fs::path(data) / "prefs.sqlite3";
  alterStore(file, GetParam().sql);
  {
    auto s = eng::openPrefsStore(data);
    ASSERT_TRUE(isSqliteStore(*s));
    EXPECT_EQ(s->getInt("PLAYER_1AIPW"), 7);
    EXPECT_EQ(s->getString("name"), "kept");
    s->setInt("PLAYER_1AIPW", 8);
    s->save();
    EXPECT_EQ(s->getInt("PLAYER_1AIPW"), 8);
  }
  EXPECT_TRUE(asideFiles(data).empty()) << "moved aside";
  const auto rows = rowsInFile(file.string());
  // Searched for and not compared as a whole list, because a case may have added a row of its own.
  EXPECT_TRUE(std::find(rows.begin(), rows.end(), "name=kept") != rows.end());
}

// The unknown-type case first turns off check constraints, on the same connection that inserts, so
// that a check on the table cannot reject the row. None of the additions hides the two known
// values from a query by key.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsStoreForeignSchema,
    testing::Values(ForeignSchemaCase{"AnExtraColumn", "ALTER TABLE prefs ADD COLUMN note TEXT;"},
                    ForeignSchemaCase{"AView", "CREATE VIEW everything AS SELECT * FROM prefs;"},
                    ForeignSchemaCase{"ARowOfAnUnknownType",
                                      "PRAGMA ignore_check_constraints=1;"
                                      " INSERT INTO prefs VALUES ('odd', 7, 1, NULL);"},
                    ForeignSchemaCase{"AnIndexOfItsOwn", "CREATE INDEX byValue ON prefs (int_value);"}),
    [](const testing::TestParamInfo<ForeignSchemaCase>& i) { return std::string(i.param.name); });

TEST(PrefsSafetyTest, AStoreTheGameCreatesIsPrivate) {
  TempDir dir;
  const std::string data = dir.sub("data");
  // The store is a temporary, closed at the end of this statement, so the modes are read after its
  // last write.
  eng::openPrefsStore(data)->setInt("a", 1);
  for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"}) {
    struct stat st {};
    if (lstat((fs::path(data) / name).c_str(), &st) != 0) continue;  // side files come and go
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

struct ReadOnlyCase {
  const char* name;
  const char* file;  // chmod of prefs.sqlite3
  mode_t dirMode;
};
class PrefsReadOnlyTest : public testing::TestWithParam<ReadOnlyCase> {};

// The values are read and used; changes are kept for the run; nothing is moved, created or
// changed; one warning says that changes will not be kept.
TEST_P(PrefsReadOnlyTest, IsReadAndUsedAndLeftExactlyAsItWas) {
  TempDir dir;
  const std::string data = dir.sub("data");
  writeStats(data);
  const fs::path file = fs::path(data) / "prefs.sqlite3";
  ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(std::stoi(GetParam().file, nullptr, 8))), 0);
  const std::string before = readFile(file);
  const auto namesBefore = listing(data);
  ASSERT_EQ(chmod(data.c_str(), GetParam().dirMode), 0);

  // The child cannot pass failed expectations back to this process, so the body returns a number
  // for each way it can go wrong. Handing the directory over also makes the ordinary user the
  // owner of the folder; a store in someone else's folder is refused.
  const int status = runAsOrdinaryUser(dir.path(), [&] {
    eng::LogCapture log;
    auto s = eng::openPrefsStore(data);
    auto* sql = dynamic_cast<eng::SqlitePrefsStore*>(s.get());
    if (!sql) return 10;
    if (s->getInt("PLAYER_1AIPW") != 7 || s->getString("name") != "kept") return 11;
    // Each of the three frames below may now retry the write, giving three chances for a repeated
    // warning.
    sql->setRetryInterval(std::chrono::milliseconds(0));
    s->setInt("PLAYER_1AIPW", 8);
    for (int i = 0; i < 3; ++i) s->endFrame();
    if (s->getInt("PLAYER_1AIPW") != 8) return 12;
    // Either wording counts, whether the store notices at opening or at the first write, but the
    // two together must come to one.
    const auto warnings = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
      return l.find("read-only") != std::string::npos || l.find("cannot write") != std::string::npos;
    });
    return warnings == 1 ? 0 : 13;
  });
  chmod(data.c_str(), 0700);
  EXPECT_EQ(status, 0) << "10: not the SQLite store, 11: values not read, 12: change lost, 13: not one warning";
  EXPECT_TRUE(readFile(file) == before) << "the file was changed";
  EXPECT_EQ(listing(data), namesBefore) << "something was created or moved beside the file";
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsReadOnlyTest,
                         testing::Values(ReadOnlyCase{"ReadOnlyFile", "0444", 0700},
                                         ReadOnlyCase{"ReadOnlyFolder", "0644", 0500},
                                         ReadOnlyCase{"ReadOnlyFileAndFolder", "0444", 0500}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& i) { return std::string(i.param.name); });

// A small file system that the test fills up. Mounting needs root; otherwise the test is skipped.
class FullDisk {
 public:
  FullDisk() {
    if (geteuid() != 0) return;
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=2m,mode=0700") != 0) return;
    mounted_ = true;
  }
  ~FullDisk() {
    // Runs before the member dir_ is destroyed, so the mount point is free when TempDir removes
    // it. MNT_DETACH unhooks the file system even if something in it is still open.
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string sub(const std::string& name) const { return dir_.sub(name); }
  void fill() {
    std::ofstream f(dir_.path() / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (f.write(block.data(), block.size())) {}
    // The last partial block: byte by byte until nothing more fits.
    std::ofstream g(dir_.path() / "filler2", std::ios::binary);
    // Flushing after each byte makes the failure appear at the byte that no longer fits; buffered,
    // it would go unnoticed.
    for (int i = 0; i < 4096 && g.put('x') && g.flush(); ++i) {}
  }
  void makeRoom() {
    fs::remove(dir_.path() / "filler");
    fs::remove(dir_.path() / "filler2");
  }

 private:
  TempDir dir_;
  bool mounted_{false};
};

TEST(PrefsFullDiskTest, KeepsTheFileAndItsValuesAndWritesThemOnceThereIsRoom) {
  FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string data = disk.sub("data");
  writeStats(data);
  disk.fill();

  eng::LogCapture log;
  {
    auto s = eng::openPrefsStore(data);
    auto* sql = dynamic_cast<eng::SqlitePrefsStore*>(s.get());
    ASSERT_NE(sql, nullptr) << "a full disk must not lose the store";
    sql->setRetryInterval(std::chrono::milliseconds(0));
    EXPECT_EQ(s->getInt("PLAYER_1AIPW"), 7) << "the values on disk are read";
    s->setInt("PLAYER_1AIPW", 8);
    for (int i = 0; i < 3; ++i) s->endFrame();
    EXPECT_EQ(s->getInt("PLAYER_1AIPW"), 8);
    EXPECT_TRUE(asideFiles(data).empty()) << "an intact file was moved aside";
    // Three failed frames, one line: a lasting failure is logged once and not at each retry.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("cannot write") != std::string::npos; }),
              1);

    disk.makeRoom();
    // The first frame after space returns must write the pending 8 and make the store writable
    // again, without a reopen.
    s->endFrame();
    EXPECT_TRUE(sql->writable());
  }
  EXPECT_EQ(eng::openPrefsStore(data)->getInt("PLAYER_1AIPW"), 8) << "the change reached the file once there was room";
  EXPECT_EQ(eng::openPrefsStore(data)->getString("name"), "kept");
}

TEST(PrefsSafetyTest, AFileThatIsALinkIsNotFollowed) {
  TempDir dir;
  const std::string data = dir.sub("data");
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  const fs::path victim = dir.path() / "victim.txt";
  writeFile(victim, "mine");
  // Puts a link where the database file would be. The store must turn to memory and keep the write
  // below out of the target, whose text is compared at the end.
  fs::create_symlink(victim, fs::path(data) / "prefs.sqlite3");
  testing::internal::CaptureStderr();
  auto s = eng::openPrefsStore(data);
  const std::string err = testing::internal::GetCapturedStderr();
  s->setInt("a", 1);
  s->save();
  EXPECT_NE(dynamic_cast<eng::MemoryPrefsStore*>(s.get()), nullptr);
  EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
  EXPECT_EQ(readFile(victim), "mine");
}

TEST(PrefsSafetyTest, AFolderCreatedForTheStoreIsPrivate) {
  TempDir dir;
  const std::string data = dir.sub("a/b");
  eng::openPrefsStore(data)->setInt("a", 1);
  struct stat st {};
  ASSERT_EQ(stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(dir.sub("a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PrefsSafetyTest, AFolderOfAnotherUserIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "making a folder another user's needs root";
  TempDir dir;
  const std::string data = dir.sub("theirs");
  // Root could write here whatever the mode, so ownership is what is left to cause the refusal.
  ASSERT_EQ(mkdir(data.c_str(), 0777), 0);
  ASSERT_EQ(chown(data.c_str(), kNobody, kNobody), 0);
  expectMemoryFallback(data, "it belongs to another user");
  EXPECT_TRUE(listing(data).empty());
}

TEST(PrefsReadOnlyAccessTest, ReadsWithoutCreatingAnything) {
  TempDir dir;
  // A store that does not exist is no error, and asking for it must not create its folder.
  EXPECT_TRUE(eng::readPrefsStore(dir.sub("missing")).error.empty());
  EXPECT_FALSE(fs::exists(dir.sub("missing")));

  const std::string data = dir.sub("data");
  writeStats(data);
  const auto before = listing(data);
  const eng::PrefsReadResult r = eng::readPrefsStore(data);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.entries[0].key, "PLAYER_1AIPW");
  EXPECT_EQ(listing(data), before);

  // While a store has the file open (and its side files exist) it is read as it stands.
  auto live = eng::openPrefsStore(data);
  live->setInt("PLAYER_1AIPW", 9);
  live->endFrame();
  // Taken after endFrame, with the side files of the open store in place, so the comparison shows
  // that reading neither adds nor removes a file.
  const auto whileOpen = listing(data);
  const eng::PrefsReadResult r2 = eng::readPrefsStore(data);
  ASSERT_TRUE(r2.error.empty()) << r2.error;
  EXPECT_EQ(std::get<int>(r2.entries[0].value), 9);
  EXPECT_EQ(listing(data), whileOpen);
}

}  // namespace
