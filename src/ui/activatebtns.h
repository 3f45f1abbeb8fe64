#pragma once
// Buttons that appear late: the scene's intro animation calls EnableBtnz when it ends, which
// activates `Btns`.

#include "platform/scene/component.h"

namespace bg {

class Activatebtns : public eng::Component {
 public:
  eng::Node* Btns{nullptr};
  void EnableBtnz();
};

}  // namespace bg
