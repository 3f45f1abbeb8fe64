#pragma once
// Reads the records folder for the dice panel while the game is played (RecordsSummary), a small
// slice per frame, so that the panel's counts are complete by the time it is opened. It lives on
// a node of the game screen that is always active; the reading stops once the folder is read.

#include "platform/scene/component.h"

namespace content {

class RecordsPrefetch : public eng::Component {
 public:
  void update(float dt) override;
};

}  // namespace content
