#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace app {

// Reads a regular file of at most `cap` bytes into `body`. The file is opened without blocking,
// so a FIFO with no writer cannot hang a command-line tool, and anything but a regular file (a
// folder, a FIFO, a device such as /dev/zero) is refused before a byte is read. A file that grows
// past the cap while it is read is refused too.
//
// On refusal `why` holds one line: the open/examine/read failures are worded here; each tool words
// its own refusals of a file that is not regular (`notRegular`, given the file's st_mode) or is
// larger than its cap (`tooLarge`), as its users see them.
bool readRegularFileUpTo(const std::string& path, std::size_t cap, std::string (*notRegular)(mode_t mode),
                         const std::string& tooLarge, std::string& body, std::string& why);

}  // namespace app
