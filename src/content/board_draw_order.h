#pragma once
// Keeps a flying checker above everything on the board: the point, tray or bar it is flying to
// is moved to the end of the board's children, which are drawn in order.

#include "platform/scene/component.h"

namespace content {

class BoardDrawOrder : public eng::Component {
 protected:
  void update(float dt) override;
};

}  // namespace content
