#include "game/data_manager.h"

#include <array>

namespace bg {

namespace {

struct Layout {
  std::array<int, 4> checksInstQty;
  std::array<int, 4> Player1_Points;
  std::array<int, 4> Player2_Points;
};

// The standard opening position with side one travelling from id 0 towards 23: each side has
// 2 on its 24-point, 5 on its 13-point, 3 on its 8-point and 5 on its 6-point.
constexpr Layout kStandard{{2, 5, 3, 5}, {0, 11, 16, 18}, {23, 12, 7, 5}};
// The table kept for a MULTI_PLAYER board running LEFT. No screen selects LEFT, and this is not
// the mirror of the standard position; it is kept as the data has it.
constexpr Layout kMultiLeft{{5, 2, 5, 3}, {23, 12, 6, 4}, {0, 11, 17, 19}};

std::vector<int> copyOf(const std::array<int, 4>& a) { return {a.begin(), a.end()}; }

}  // namespace

DataManager& DataManager::INSTANCE_DataMnager() {
  if (!INSTANCE) INSTANCE = std::make_unique<DataManager>();
  return *INSTANCE;
}

void DataManager::GetCheckersInst_Data(PlayMode Pr_GameMode, BoardDirection Pr_BoardDirection,
                                       std::vector<int>& Player1_Points, std::vector<int>& Player2_Points,
                                       std::vector<int>& checksInstQty) const {
  const bool left = Pr_GameMode == PlayMode::MULTI_PLAYER && Pr_BoardDirection == BoardDirection::LEFT;
  const Layout& l = left ? kMultiLeft : kStandard;
  Player1_Points = copyOf(l.Player1_Points);
  Player2_Points = copyOf(l.Player2_Points);
  checksInstQty = copyOf(l.checksInstQty);
}

void DataManager::ResetStatics() { INSTANCE.reset(); }

}  // namespace bg
