/*
 * Opens the path once and makes every check and read through that one descriptor, so the type and
 * size examined belong to the file being read. Each failure sets `why` and returns false. `body`
 * holds the file's contents only when the result is true.
 */
#include "app/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace app {

bool readRegularFileUpTo(const std::string& path, std::size_t cap, std::string (*notRegular)(mode_t mode),
                         const std::string& tooLarge, std::string& body, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  // Closes the descriptor on every return below.
  struct FdGuard {
    int fd;
    ~FdGuard() { ::close(fd); }
  } guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot examine the file (") + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = notRegular(st.st_mode);
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > cap) {
    why = tooLarge;
    return false;
  }
  body.clear();
  body.resize(cap + 1);  // one byte more than the cap: a file that grew while read is seen
  std::size_t got = 0;
  // A read may return fewer bytes than asked, so it repeats until end of file or a full buffer.
  while (got < body.size()) {
    const ssize_t n = ::read(fd, body.data() + got, body.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot read the file (") + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // With a cap of 10 the buffer holds 11: 10 bytes pass, 11 are refused.
  if (got > cap) {
    why = tooLarge;
    return false;
  }
  body.resize(got);
  body.shrink_to_fit();
  return true;
}

}  // namespace app
