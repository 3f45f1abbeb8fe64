#pragma once
// Autoplay: a scripted player for soak tests and benchmarks. It plays through the same controls
// a person uses — it presses the roll button when it is shown to a person, then a random
// marked checker, then a random highlighted point — for PLAYER_1, and for PLAYER_2 in
// two-player mode (and Done, when a stored "Confirm moves" makes a turn wait for it; never
// Undo); the computer plays its own side. Between games it presses Replay. In match
// play it plays whole matches (its count is then of matches): before a roll it presses Double
// when its cube decider (the casual or the strong player's) would double, it answers a double
// offered to it with Take or Pass by the same decider, and at a match's end it presses "New
// match"; each game's line gains the match, the score after it, the cube and the points won,
// and each match ends with a line of its own. Started
// before the game scene, it presses its way through the menus as each screen's WayForward
// names the controls (content/way_forward.h): it waits out the splash, gives consent, presses
// Play, chooses the card of the play mode already set and presses Play again.
// Either side of the scripted player can be the strong player instead (setStrong): it then
// presses the checker and the point that the strong player's plan names, and makes no random
// choice of its own.
//
// After every frame it checks the invariants of a game: each side has exactly 15 checkers,
// each on a point, a bar or a tray (or flying there); no point holds both sides except while
// the checker that hits is arriving; the remaining dice values are 1 to 6; no statistics
// counter ever decreases. What a check reads is looked at again only in a frame that changed
// it (the tree's shape, an arrival, a write to the store), so a fault is still caught in the
// frame it happens. It prints one JSON line per finished game (with the statistics counters as
// stored once that frame ended) and a summary line. With BG_AUTOPLAY_RSS set to a list of game
// numbers ("100,20000") it also prints the resident memory on standard error after each of
// those games and after the last one.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json_writer.h"
#include "platform/device/random.h"
#include "platform/engine.h"
#include "platform/scene/weak.h"

namespace bg {
class Checker;
class Point_Pipes;
class GamePlayManager_Backgammon;
class RollTheDice_Controller;
class Pipe_PointsController;
class CheckerController;
}  // namespace bg
namespace eng {
class Animation;
}
namespace content {
class WayForward;
}

namespace app {

class Autoplay {
 public:
  Autoplay(int games, std::uint64_t seed, std::ostream& out);
  // Which sides the scripted player plays strong (side one; side two in two-player mode).
  void setStrong(bool sideOne, bool sideTwo) {
    strong_[0] = sideOne;
    strong_[1] = sideTwo;
  }

  // Runs after every frame: checks invariants, records results, makes at most one press.
  void afterFrame(eng::Engine& engine);
  bool finished() const { return unitsDone() >= games_ || failed(); }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // Prints the summary line; `wallSeconds` is the real time the run took.
  void printSummary(double wallSeconds);
  int gamesDone() const { return done_; }
  // What the count given counts: games, or in match play whole matches.
  int unitsDone() const { return matchPlay_ ? matchesDone_ : done_; }
  int promotionsClosed() const { return promotionsClosed_; }

 private:
  void fail(eng::Engine& e, const std::string& what);
  void checkInvariants(eng::Engine& e);
  void checkPlaces(eng::Engine& e);  // the checkers' places and the points' sides
  void act(eng::Engine& e);
  void press(eng::Engine& e, const eng::Node& n);
  void actStrong(eng::Engine& e, const std::vector<eng::Node*>& points, const std::vector<eng::Node*>& marked);
  void learnScene(eng::Engine& e);
  void writeCounters(eng::Engine& e, eng::JsonWriter& json) const;
  void pressThroughMenus(eng::Engine& e);
  bool closePromotion(eng::Engine& e);  // true while one is on screen
  void reportMemory() const;

  // What the current scene holds, found once per scene (scene nodes live as long as it does).
  struct SceneParts {
    std::uint64_t generation{~0ull};
    bg::GamePlayManager_Backgammon* manager{nullptr};
    bg::Pipe_PointsController* rules{nullptr};
    bg::CheckerController* checkerController{nullptr};
    bg::RollTheDice_Controller* roller{nullptr};
    eng::Animation* rollAnimation{nullptr};
    eng::Node* tray1{nullptr};
    std::vector<bg::Checker*> checkers;
    std::vector<bg::Point_Pipes*> points;  // the 24 points and the two trays
  } parts_;

  int games_;
  std::ostream& out_;
  eng::Random rng_;
  bool strong_[2]{false, false};
  const eng::Node* plannedDestination_{nullptr};  // the strong player's point, after its checker
  int done_{0};
  std::string failure_;
  std::map<std::string, int> wins_;
  std::vector<std::optional<int>> lastCounters_;  // by statistics key, once read
  std::uint64_t countersCheckedAt_{~0ull};         // the store's change count then
  std::uint64_t placesCheckedAt_{~0ull};           // the tree epoch when places were checked
  std::vector<unsigned char> arriving_, arrivingChecked_;  // arrival flags now and then
  // The game being played.
  double gameStart_{0};
  double lastTurnAt_{0};  // game time when the last roll ended (or the game began)
  int turns_{0}, moves_{0};
  long long hitsAtStart_{0};
  bool wasRolling_{false};
  std::size_t lastDiceCount_{0};
  bool winSeen_{false};
  double lastPressAt_{-1};
  double lastGameSeenAt_{0};
  eng::Weak<content::WayForward> way_;  // the current screen's way on, found once per scene
  std::uint64_t wayGeneration_{~0ull};
  int promotionsClosed_{0};
  bool matchPlay_{false};  // a match has been seen: the count is of matches
  int matchesDone_{0};
  int matchGames_{0};  // games of the match under way
  bool answerCube(eng::Engine& e);  // true while a double waits for the scripted player's answer
  eng::Weak<eng::Node> closeControl_;  // the full-screen promotion's close control
  std::uint64_t closeLookupGeneration_{~0ull};
  struct Mix {  // which sides stand on one point, and whether a checker is arriving there
    const eng::Node* point;
    bool one, two, arriving;
  };
  bool reportRss_{false};   // BG_AUTOPLAY_RSS is set: report after its games and the last one
  std::set<int> rssGames_;
  std::vector<Mix> mixes_;  // scratch of the both-sides check, kept to avoid allocating each frame
};

}  // namespace app
