#pragma once
// The opening layouts: row i puts checksInstQty[i] checkers of side one on point
// Player1_Points[i] and as many of side two on Player2_Points[i]. One shared instance, made on
// first use and kept for the run; it holds only constant data.

#include <memory>
#include <vector>

#include "game/app_controller_back_gammon.h"

namespace bg {

class DataManager {
 public:
  using PlayMode = AppController_BackGammon::PlayMode;
  using BoardDirection = AppController_BackGammon::BoardDirection;

  // The one instance; none until first asked for.
  inline static std::unique_ptr<DataManager> INSTANCE{};

  static DataManager& INSTANCE_DataMnager();

  // Fresh four-element copies of the layout for this mode and direction; the caller may keep
  // or change them.
  void GetCheckersInst_Data(PlayMode Pr_GameMode, BoardDirection Pr_BoardDirection,
                            std::vector<int>& Player1_Points, std::vector<int>& Player2_Points,
                            std::vector<int>& checksInstQty) const;

  static void ResetStatics();
};

}  // namespace bg
