#pragma once
// What the turn manager asks of the in-game screen. The screen lives above the game library (in
// ui) and implements this; the turn manager finds it on its "Gamplay_UIObj" node.

#include <string>
#include <vector>

#include "platform/core/bitmap.h"

namespace bg {

class GamePlayScreen {
 public:
  virtual ~GamePlayScreen() = default;
  // Draws a board theme, shows its board, background and the players' checker images, and
  // returns the theme's index.
  virtual int SetTheems() = 0;
  // Announces the winner of the opening roll (the text of a PlayerTurn value).
  virtual void OpenPlayerTurn_Db(const std::string& Pr_WinnerString) = 0;
  // The four checker images: [0] side one and [1] side two for theme 0, [2] and [3] for every
  // other theme.
  virtual const std::vector<eng::ImageRef>& checkerImages() const = 0;
};

}  // namespace bg
