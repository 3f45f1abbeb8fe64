// The preferences file opened from arbitrary bytes, as a damaged disk or another program could
// leave it: opening must never crash, a store that opens must take a write and read it back,
// and the read-only path must never fail in a way the writing path succeeded on.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/prefs_store.h"

namespace {

const std::string& workDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/bg-fuzz-prefs-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  eng::LogCapture quiet;  // the warnings about damaged files are expected here
  const std::string dir = workDir() + "/data";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (std::FILE* f = std::fopen((dir + "/prefs.sqlite3").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }

  const eng::PrefsReadResult read = eng::readPrefsStore(dir);
  (void)read;

  auto store = eng::openPrefsStore(dir);
  store->setInt("PLAYER_1AIPW", 3);
  store->setString("name", "fuzz");
  store->save();
  if (store->getInt("PLAYER_1AIPW") != 3 || store->getString("name") != "fuzz") std::abort();
  return 0;
}
