#pragma once
// A marker left on scene nodes while their drawing order was arranged; it does nothing at run
// time.

#include "platform/scene/component.h"

namespace bg {

class sorting : public eng::Component {};

}  // namespace bg
