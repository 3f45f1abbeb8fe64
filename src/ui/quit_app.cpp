/*
 * Polls the back key each frame; the promotion check comes before the quit.
 */
#include "ui/quit_app.h"

#include "platform/engine.h"

namespace bg {

void QuitAPP::update(float) {
  if (!engine().input().backDown) return;
  if (interstitialShowed && interstitialShowed()) return;
  engine().quit();
}

}  // namespace bg
