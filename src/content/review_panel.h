#pragma once
// The review of the game just finished, opened from the result dialog: per reviewed side its
// error rate with the rating word and its marked moves, the worst moves with the best play of
// their roll, and a chart of side one's chance of winning after every turn (dots, the middle
// line at even chances). Against the computer only the person's moves (side one) are reviewed,
// in a game of two people both sides'. The figures are game/game_review.h's.

#include <array>
#include <string>

#include "game/game_review.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class ReviewPanel : public eng::Component {
 public:
  static constexpr std::size_t kLines = 6;
  std::array<eng::TextLabel*, 2> summaries{};
  std::array<eng::TextLabel*, kLines> lines{};
  eng::Node* chart{nullptr};  // the dots go here, its rectangle the chart's area
  eng::ImageRef dot;

  // Reviews the game of the record being written (the one just finished) and fills the panel.
  void Fill();
  // The same for any game; `bothSides` for a game of two people, else side one's moves only.
  void Fill(const bg::MatchRecord::Game& game, bg::Rules rules, bool bothSides);

  // The texts, for a review already made: a side's line, and a marked move's.
  static std::string SummaryText(const std::string& name, const bg::GameReview::Side& side);
  static std::string MoveText(const bg::GameReview::Move& move);
};

}  // namespace content
