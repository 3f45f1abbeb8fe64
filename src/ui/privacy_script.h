#pragma once
// The privacy link. OpenPrivacyPilcyLink opens privacyPolicyUrl in the browser, unchanged; so
// does a press on the node's own hit area (a press that lands on it: nothing drawn above it
// catches the pointer first).

#include <string>

#include "platform/scene/component.h"

namespace bg {

class privacyScript : public eng::Component {
 public:
  std::string privacyPolicyUrl;

  void OpenPrivacyPilcyLink();

 protected:
  void update(float dt) override;
};

}  // namespace bg
