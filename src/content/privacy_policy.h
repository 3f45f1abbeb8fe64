#pragma once
// The address of the privacy policy, kept in one place: every privacy link of the scenes
// takes it from here.

#include <string>

namespace content {

std::string privacyPolicyUrl();

}  // namespace content
