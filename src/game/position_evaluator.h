#pragma once
// The strong player's judgement of a position: the chance that the side that has just moved
// wins, with the other side to roll (1 when it has won, 0 when it has lost).
//
// With the compiled-in nets (EvaluatorNet), as the game plays:
//  - both sides home (or off): the bear-off database, exact under this game's rules;
//  - a race (no checker can meet an opposing one): the race net;
//  - contact: the contact net.
// Both nets are fed the board and hand-made features (pips, shots, points, primes, anchors,
// home board, bear-off progress, checkers back, escapes, the pips to break contact, entering,
// the wall before the rearmost checker) and also give the gammon and backgammon chances
// (EvaluateAll).
//
// Without a net, a hand-weighted sum judges (and it can be mixed into a net's judgement,
// Weights::netShare), in two regimes:
//  - race: the pip counts, the checkers still to bear off (each needs a die of its own under
//    this game's bear-off rule) and the tempo of the side on roll;
//  - contact: the pip counts plus the blots weighed by the rolls of the 36 that hit them (direct
//    and indirect shots, blocked intermediate points and the roller's bar taken into account;
//    per roll the worst hit counts), made points by place, primes in front of the opponent's
//    back checkers, anchors in the opponent's home board, home-board strength against checkers
//    on the bar, stacking, checkers played dead onto the deepest points, and checkers left back,
//    which weigh more the further ahead in the race the side is (then it should run rather than
//    stay in contact); the same placement terms of the opponent count against the side, in part.
// The sum's weights are plain numbers in Weights so that a tuning tool can change them.

#include <array>
#include <optional>

#include "game/board_position.h"
#include "game/evaluator_net.h"

namespace bg {

class PositionEvaluator {
 public:
  struct Weights {
    double raceCheckerLeft{5.0};   // pips each checker still to bear off is worth in a race
    double raceHomePip{0.82};      // worth of a pip inside the home board in a race, against 1 outside
    double onRollTempo{4.0};       // pips the side to roll is worth
    double hitLossBase{5.0};       // cost of being hit, on top of the pips lost
    double hitLossPerHomePoint{8.2};  // more, for each point the hitter holds in its home board
    double blotWeight{0.7};        // scale of the expected loss from shots
    double opponentBlot{1.05};     // the opponent's blots in reach of our checkers
    double barPerHomePoint{4.0};   // opponent on the bar, per home point we hold
    double barBase{1.4};
    double stackPenalty{2.3};      // each checker beyond three on one point
    double deepChecker{1.05};      // each checker on the points 1 to 3 in contact, times 4 - point
    double backChecker{9.0};       // each checker back in the opponent's home board or on the bar
    double backPerLeadPip{0.0575}; // ... and more per pip we lead the race by
    double primeScale{1.96};
    double pointScale{1.15};
    // The point values by region, on top of pointScale: the home board, the outfield (7 to 18)
    // and the anchors in the opponent's home board.
    double homePointScale{0.7};
    double outfieldPointScale{0.343};
    double anchorScale{1.15};
    double contactPip{1.0};        // worth of a pip of race lead while there is contact
    double riskInChances{0.0};     // 1: shots weighed in winning chances; 0: in pips
    double contactSpread{2.0};     // how much wider the chance curve is in contact than in a race
    // With a net: its share of the judgement, the rest the sum's. The net makes far fewer
    // errors by standard backgammon judgement (bench/strong/judge.sh: 10 against 16 mEMG per
    // move, measured with the earlier single-output net) and wins as much against the casual
    // player, so it judges alone.
    double netShare{1.0};
    // Chance taken off the net's, per pip of expected loss from the shots of an opponent's
    // checker entering from the bar. The earlier net underrated such a blot; the search of
    // World class sees those shots itself, so it is off.
    double netBarShotCost{0.0};
    // Share of the opponent's placement (the same terms seen from its side) taken off ours: a
    // move that breaks the opponent's points or sends its checkers back also counts for what
    // the opponent loses; 1 would judge both sides alike, 0 looks at one's own checkers only.
    double opponentPlacement{0.3};
  };

  PositionEvaluator() = default;
  // `net` judges positions with contact; `raceNet` races (the contact net too when null), and
  // the bear-off database, when used, both sides home. Without a contact net the hand-weighted
  // sum judges everything.
  explicit PositionEvaluator(const Weights& w, const EvaluatorNet* net = EvaluatorNet::Trained(),
                             const EvaluatorNet* raceNet = EvaluatorNet::Trained(EvaluatorNet::Kind::Race),
                             bool bearoff = true)
      : w_(w), net_(net), raceNet_(raceNet), bearoff_(bearoff) {}

  // The position after `side` has moved; the other side rolls next: the chance that `side`
  // wins (1 when it has won, 0 when it has lost), or with outcome values set (and a net), what
  // the outcomes are worth to it.
  double Evaluate(const BoardPosition& position, int side) const;

  // What the outcomes of a game are worth to a side (in a match: its match winning chances):
  // base plus each of the net's chances (EvaluatorNet::Output order) times its weight. Linear
  // in the chances, so that a match score weighs gammons without another net. The default is
  // the plain winning chance. `gammonOdds` below 1 first scales the odds of a gammon among the
  // wins and among the losses, and of a backgammon among the gammons (HeldGammons), for a net
  // that overrates them; a finished game's result is left as it is.
  struct OutcomeValues {
    double base{0};
    std::array<double, EvaluatorNet::kOutputs> weight{1, 0, 0, 0, 0};
    double gammonOdds{1};
    bool operator==(const OutcomeValues&) const = default;
  };
  // The chances with those odds scaled by `odds` (a sure gammon stays sure, none stays none).
  static EvaluatorNet::Outputs HeldGammons(const EvaluatorNet::Outputs& chances, double odds);
  using SideValues = std::array<OutcomeValues, 2>;
  // Values by side (the side that has just moved); none: the plain winning chance.
  void SetOutcomeValues(const std::optional<SideValues>& values) { values_ = values; }
  const std::optional<SideValues>& outcomeValues() const { return values_; }
  // All the net's chances for `side` (see EvaluatorNet::Output); a finished game gives its
  // result. Without a net only the winning chance is filled in.
  EvaluatorNet::Outputs EvaluateAll(const BoardPosition& position, int side) const;
  // No checker of either side can still meet one of the other.
  static bool IsRace(const BoardPosition& position);
  // Of the 36 rolls, how many let `roller` hit at least one blot of the other side.
  static int ShotsOn(const BoardPosition& position, int roller);

  // The net's inputs for the position after `side` has moved.
  void Inputs(const BoardPosition& position, int side, EvaluatorNet::Inputs& out) const;
  const EvaluatorNet* net() const { return net_; }
  const EvaluatorNet* raceNet() const { return raceNet_; }

  const Weights& weights() const { return w_; }
  Weights& weights() { return w_; }

 private:
  double Race(const BoardPosition& b, int side) const;
  double Contact(const BoardPosition& b, int side) const;
  // What one side's checkers are worth beyond their pips, in pips: its points and primes in
  // front of the other side's back checkers, its stacks and dead checkers, its own checkers
  // left back, and the other side's checkers on the bar against its home board. `lead` is the
  // side's race lead.
  double Placement(const BoardPosition& b, int side, double lead) const;
  // Expected loss (in pips) of `side` from the other side's next roll hitting its blots.
  // `hitChance`, when given, receives the share of the 36 rolls that hit something.
  double ExposureLoss(const BoardPosition& b, int side, double* hitChance = nullptr) const;
  // The same with the costs of a hit given (the pips lost always count).
  static double ExposureLoss(const BoardPosition& b, int side, double lossBase, double lossPerHomePoint,
                             double* hitChance = nullptr);
  Weights w_;
  const EvaluatorNet* net_{EvaluatorNet::Trained()};
  const EvaluatorNet* raceNet_{EvaluatorNet::Trained(EvaluatorNet::Kind::Race)};
  bool bearoff_{true};
  std::optional<SideValues> values_;
};

}  // namespace bg
