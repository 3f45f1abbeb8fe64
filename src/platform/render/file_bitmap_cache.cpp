#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/log/log.h"
#include "platform/render/bitmap_cache.h"
#include "platform/runtime/private_files.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'B', 'G', 'B', 'M', 'P', '0', '0', '1'};
constexpr int kMaxSide = 16384;

// FNV-1a: a stable file name for a key (the key itself never becomes a path).
std::uint64_t fnv1a(std::string_view s) {
  // These are the standard 64-bit FNV-1a offset basis and, below, its prime. Changing either would
  // orphan every stored file.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Written and read as raw memory, so any change to the fields or their order changes the file
// format.
struct Header {
  char magic[8];
  std::uint64_t stampHash;
  std::uint64_t keyHash;
  std::int32_t width;
  std::int32_t height;
};

class FileBitmapCache : public BitmapCache {
 public:
  FileBitmapCache(std::string dir, std::string stamp) : dir_(std::move(dir)), stampHash_(fnv1a(stamp)) {}

  std::optional<Bitmap> load(std::string_view key) override {
    // The folder itself, never through a link; the entry only when it is a regular file, opened
    // without blocking (a FIFO under its name would wait for a writer) and of exactly the size
    // its header promises, so that nothing is allocated on a file's word alone.
    const int dir = openFolder(false);
    if (dir < 0) return std::nullopt;
    std::string why;
    const int fd = openRegularFileAt(dir, nameFor(key), why);
    ::close(dir);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::FILE* f = ::fstat(fd, &st) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
      ::close(fd);
      return std::nullopt;
    }
    Header h{};
    std::optional<Bitmap> out;
    if (std::fread(&h, sizeof h, 1, f) == 1 && std::equal(std::begin(kMagic), std::end(kMagic), h.magic) &&
        h.stampHash == stampHash_ && h.keyHash == fnv1a(key) && h.width > 0 && h.height > 0 &&
        h.width <= kMaxSide && h.height <= kMaxSide &&
        static_cast<std::uint64_t>(st.st_size) == sizeof h + std::uint64_t{4} * static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height)) {
      Bitmap b(h.width, h.height);
      if (std::fread(b.rgba.data(), 1, b.rgba.size(), f) == b.rgba.size() && std::fgetc(f) == EOF)
        out = std::move(b);
    }
    std::fclose(f);
    return out;
  }

  void store(std::string_view key, const Bitmap& b) override {
    if (b.empty()) return;
    // Written under a temporary name inside the folder (never through a link) and renamed, so a
    // reader never sees half a file.
    const std::string name = nameFor(key), tmp = name + ".tmp";
    const int dir = openFolder(true);
    bool ok = dir >= 0;
    std::FILE* f = nullptr;
    if (ok) {
      ::unlinkat(dir, tmp.c_str(), 0);  // left by a run that died while writing
      std::string why;
      bool taken = false;
      const int fd = createPrivateFileAt(dir, tmp, why, taken);
      f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
      if (fd >= 0 && !f) ::close(fd);
      ok = f != nullptr;
    }
    if (f) {
      Header h{};
      std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
      h.stampHash = stampHash_;
      h.keyHash = fnv1a(key);
      h.width = b.width;
      h.height = b.height;
      ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(b.rgba.data(), 1, b.rgba.size(), f) == b.rgba.size();
      ok = std::fclose(f) == 0 && ok;
    }
    if (ok) ok = ::renameat(dir, tmp.c_str(), dir, name.c_str()) == 0;
    if (!ok) {
      if (f) ::unlinkat(dir, tmp.c_str(), 0);
      if (!warned_) logWarn("art cache: cannot write to " + dir_ + "; art will be painted at every start");
      warned_ = true;
    }
    if (dir >= 0) ::close(dir);
  }

 private:
  std::string nameFor(std::string_view key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bmp0", static_cast<unsigned long long>(fnv1a(key)));
    return name;
  }
  // The cache folder as a descriptor, created private when `create` says so; -1 when it is a
  // link, another user's, or not there.
  int openFolder(bool create) const {
    std::string why;
    if (create) return openPrivateFolder(dir_, why);
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  std::string dir_;
  std::uint64_t stampHash_;
  bool warned_{false};
};

}  // namespace

std::unique_ptr<BitmapCache> makeFileBitmapCache(std::string dir, std::string stamp) {
  return std::make_unique<FileBitmapCache>(std::move(dir), std::move(stamp));
}

std::string executableStamp(std::string_view version) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string stamp(version);
  if (ec) return stamp;
  const auto size = std::filesystem::file_size(exe, ec);
  const auto time = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
  return stamp + "/" + std::to_string(size) + "/" + std::to_string(static_cast<long long>(time));
}

}  // namespace eng
