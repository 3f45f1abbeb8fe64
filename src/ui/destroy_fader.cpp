/*
 * Removes the whole node that carries the component, not just the component.
 */
#include "ui/destroy_fader.h"

namespace bg {

void DestroyFader::DestroyFadingObj() { node().destroy(); }

}  // namespace bg
