#include "game/records_folder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/private_files.h"

namespace bg {

namespace fs = std::filesystem;

std::vector<MatchRecord::Game> RecordsFolder::ReadAll(const std::string& dir) {
  std::vector<MatchRecord::Game> games;
  if (dir.empty()) return games;
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return games;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".mat") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    if (auto record = MatchRecord::Parse(text.str()))
      games.insert(games.end(), record->games.begin(), record->games.end());
  }
  return games;
}

std::string RecordsFolder::FileUrl(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::absolute(dir, ec);
  if (ec) p = dir;
  const std::string path = p.lexically_normal().string();
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

bool RecordsFolder::Ensure(const std::string& dir) {
  if (dir.empty()) return false;
  // Private, as the data folder; a link in its place is not the game's folder.
  std::string why;
  const int fd = eng::openPrivateFolder(dir, why);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace bg
