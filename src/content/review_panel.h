#pragma once
// The review of a game: opened from the result dialog for the game just finished, and from the
// records dialog for any recorded game. Per reviewed side its error rate with the rating word
// and its marked moves, the worst moves with the best play of their roll, and a chart of side
// one's chance of winning after every turn (dots, the middle line at even chances). Against the
// computer only the person's moves (side one) are reviewed, in a game of two people both sides'.
// The figures are game/game_review.h's.
//
// The review looks two rolls ahead and takes a second or two for a whole game, so it is made on
// a worker: the panel says it is reviewing until it is done (a build without threads makes it at
// once). Each listed move is a control (a press, or Enter with the keyboard focus on it): it
// shows that move's position in place of the list, on a small board (the checkers before the
// move, the dice), with the move played and the best play of the roll named beside it; Back
// returns to the list.

#include <array>
#include <future>
#include <string>
#include <vector>

#include "game/game_review.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class ReviewPanel : public eng::Component {
 public:
  static constexpr std::size_t kLines = 6;
  std::array<eng::TextLabel*, 2> summaries{};
  std::array<eng::TextLabel*, kLines> lines{};  // each on a node with a Button
  std::array<eng::Node*, kLines> bands{};       // behind some lines: shown while a move is listed there
  eng::TextLabel* pressHint{nullptr};           // beside the chart's title, while any move is listed
  eng::Node* chart{nullptr};  // the dots go here, its rectangle the chart's area
  eng::ImageRef dot;

  // The list (summaries, chart, lines) and the position shown in its place.
  eng::Node* list{nullptr};
  eng::Node* position{nullptr};
  eng::Node* board{nullptr};  // in `position`: the small board, in the game board's own units
  std::array<eng::TextLabel*, 4> positionLines{};  // the turn, the move played, its mark, the best
  std::array<eng::ImageRef, 2> checkerLooks{};
  std::vector<eng::ImageRef> dieFaces;  // values 1..6
  // The game screen's board and the sides' checker images as they are now (the theme in play):
  // the small board takes them when a position is shown; unset, it keeps its own and checkerLooks.
  const eng::ImageWidget* gameBoard{nullptr};
  std::array<const eng::ImageWidget*, 2> sideLooks{};

  // Reviews the game of the record being written (the one just finished) and fills the panel.
  void Fill();
  // The same for any game; `bothSides` for a game of two people, else side one's moves only.
  // `names` are the sides' names in its texts (empty: "Me" and "P2", or "P1" and "P2"); `match`
  // for a game of a match, whose review counts gammons.
  void Fill(const bg::MatchRecord::Game& game, bg::Rules rules, bool bothSides,
            std::array<std::string, 2> names = {}, bool match = false);
  // Waits for a review under way and shows it.
  void Finish();
  bool Reviewing() const { return pending_.valid(); }

  // The move listed on line `i` (in the list's order, worst first), once reviewed.
  const bg::GameReview::Move* Listed(std::size_t i) const { return i < listed_.size() ? &listed_[i] : nullptr; }
  // Shows the position of the move on line `i`, and the list again.
  void ShowMove(std::size_t i);
  void ShowList();
  bool ShowingMove() const { return showing_ >= 0; }

  // The texts, for a review already made: a side's line, and a marked move's.
  static std::string SummaryText(const std::string& name, const bg::GameReview::Side& side);
  static std::string MoveText(const bg::GameReview::Move& move);
  // The position's lines beside the board: the turn and roll, the move played, its mark and
  // loss, the best play.
  static std::array<std::string, 4> PositionText(const std::string& name, const bg::GameReview::Move& move);

 protected:
  void update(float dt) override;

 private:
  void Show(const bg::GameReview& review);
  void ShowBands();
  void DrawBoard(const bg::GameReview::Move& move);
  std::future<bg::GameReview> pending_;
  bool sides_[2]{true, false};
  std::array<std::string, 2> names_{};
  std::vector<bg::GameReview::Move> listed_;
  int showing_{-1};
};

}  // namespace content
