/*
 * Sums point number times checkers over 1 to 25, skipping the tray.
 */
#include "game/pip_count.h"

namespace bg {

int PipCount(const BoardPosition& position, int side) {
  int pips = 0;
  for (int p = 1; p <= BoardPosition::kBar; ++p) pips += p * position.at(side, p);
  return pips;
}

}  // namespace bg
