#pragma once
// The name of the program the engine runs in, handed in by the application once at start-up
// (the engine names no application of its own). It begins the engine's own lines on standard
// error ("NAME: ...") and names the files only this program reads back (a session recording
// starts with "NAME-recording"). Until it is set it is "program".

#include <string>
#include <string_view>

namespace eng {

void setProgramName(std::string_view name);
const std::string& programName();

}  // namespace eng
