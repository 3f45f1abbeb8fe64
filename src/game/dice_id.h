#pragma once
// The value (1 to 6) a die shows; the dice roller writes it with the face and reads it back
// when it hides a used die.

#include "platform/scene/component.h"

namespace bg {

class DiceID : public eng::Component {
 public:
  int diceIDValue{0};
};

}  // namespace bg
