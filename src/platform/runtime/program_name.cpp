/*
 * Holds one process-wide string in a function-local static, built on first use.
 */
#include "platform/runtime/program_name.h"

namespace eng {

namespace {
std::string& name() {
  static std::string n = "program";
  return n;
}
}  // namespace

void setProgramName(std::string_view n) { name() = std::string(n); }

const std::string& programName() { return name(); }

}  // namespace eng
