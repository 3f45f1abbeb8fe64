/*
 * Builds the URL from the source directory compiled into the program.
 */
#include "content/privacy_policy.h"

namespace content {

std::string privacyPolicyUrl() { return std::string("file://") + BG_SOURCE_DIR + "/PRIVACY.html"; }

}  // namespace content
