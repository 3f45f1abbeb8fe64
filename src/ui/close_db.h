#pragma once
// Closes a dialog: clicked() deactivates `db`.

#include "platform/scene/component.h"

namespace bg {

class closeDb : public eng::Component {
 public:
  eng::Node* db{nullptr};
  void clicked();
};

}  // namespace bg
