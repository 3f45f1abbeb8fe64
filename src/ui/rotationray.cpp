#include "ui/rotationray.h"

namespace bg {

// Per frame, not per second: the ring turns as fast as frames come.
void rotationray::update(float) { node().setLocalRotation(node().localRotation() + x + 2); }

}  // namespace bg
