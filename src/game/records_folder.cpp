/*
 * Lists the .mat files of a folder and turns their bytes into lines for a match record reader. A
 * File is opened once, then Read is called until it returns true; Read passes each block to Feed,
 * which keeps an unfinished line between calls and hands over the complete ones. Only after that
 * last Read has the reader been told the input is over, so ReadAll takes the games then. Errors
 * come back as false, a reason text or a shorter list.
 */
#include "game/records_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>

#include "platform/runtime/private_files.h"

namespace bg {

namespace fs = std::filesystem;

RecordsFolder::File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordsFolder::File::Open(const std::string& dir, const std::string& name) {
  const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    why_ = std::strerror(errno);
    return false;
  }
  fd_ = eng::openRegularFileAt(folder, name, why_);
  ::close(folder);
  return fd_ >= 0;
}

// A line may span several calls: "ab" followed by "c\nd" hands over "abc" and leaves "d" in line_
// for the next call.
void RecordsFolder::File::Feed(const char* data, std::size_t n) {
  while (n > 0) {
    const char* nl = static_cast<const char*>(std::memchr(data, '\n', n));
    const std::size_t piece = nl ? static_cast<std::size_t>(nl - data) : n;
    if (!overlong_) {
      // Checked before appending, so line_ never grows past the limit; exactly 4096 bytes still
      // fit. The flag outlives this call and is cleared only at the next newline.
      if (line_.size() + piece > kMaxLineBytes) {
        // No line of a record is this long: the rest of it up to its end is dropped.
        overlong_ = true;
        line_.clear();
      } else {
        line_.append(data, piece);
      }
    }
    if (!nl) return;
    if (!overlong_) reader_.Line(line_);
    line_.clear();
    overlong_ = false;
    data += piece + 1;
    n -= piece + 1;
  }
}

bool RecordsFolder::File::Read(std::size_t bytes) {
  if (done_) return true;
  char buf[64 * 1024];
  // With no open descriptor the loop is skipped, but the reader is still finished.
  bool ended = fd_ < 0;
  while (!ended && bytes > 0 && read_ < kMaxFileBytes) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>({sizeof buf, bytes, kMaxFileBytes - read_}));
    const ssize_t n = ::read(fd_, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why_ = std::strerror(errno);
    if (n <= 0) {
      ended = true;
      break;
    }
    Feed(buf, static_cast<std::size_t>(n));
    read_ += static_cast<std::uint64_t>(n);
    bytes -= static_cast<std::size_t>(n);
  }
  if (!ended && read_ >= kMaxFileBytes) {
    // Only the first kMaxFileBytes are read; whether anything follows decides Cut().
    char more;
    // One extra byte tells a file of exactly 64 MiB, which is complete, from a longer one.
    cut_ = ::read(fd_, &more, 1) > 0;
    ended = true;
  }
  if (!ended) return false;
  // A last line without a newline still counts, but not one the size limit may have broken off
  // midway.
  if (!cut_ && !overlong_ && !line_.empty()) reader_.Line(line_);
  line_.clear();
  reader_.Finish();
  done_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return true;
}

std::vector<std::string> RecordsFolder::MatchFileNames(const std::string& dir) {
  std::vector<std::string> names;
  if (dir.empty()) return names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The size test leaves out a file named just ".mat".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mat") == 0) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<MatchRecord::Game> RecordsFolder::ReadAll(const std::string& dir) {
  std::vector<MatchRecord::Game> games;
  for (const std::string& name : MatchFileNames(dir)) {
    File f;
    if (!f.Open(dir, name)) continue;
    while (!f.Read(kMaxFileBytes)) {}
    if (!f.Records().IsRecord()) continue;
    for (MatchRecord::Game& g : f.Records().TakeGames()) games.push_back(std::move(g));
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
  // Unsigned, because a negative char would index outside hex; byte 0xC3 becomes %C3.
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
