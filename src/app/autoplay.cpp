#include "app/autoplay.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/way_forward.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/cube_decider.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/game_play_manager_backgammon.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/roll_the_dice_controller.h"
#include "game/sides.h"
#include "game/strong_player.h"
#include "platform/input/button.h"
#include "platform/input/hit_area.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "ui/ui_game_play_controller.h"

namespace app {
namespace {
using App = bg::AppController_BackGammon;
using Turn = App::PlayerTurn;

// The statistics keys that exist (see the statistics store): four counters, two sides per mode.
const std::vector<std::string>& statisticsKeys() {
  static const std::vector<std::string> keys = [] {
  std::vector<std::string> keys;
  for (const char* suffix : {"PW", "KC", "DW", "DR"}) {
    for (const char* side : {"PLAYER_1AI", "AIAI", "PLAYER_1MULTI_PLAYER", "PLAYER_2MULTI_PLAYER"})
      keys.push_back(std::string(side) + suffix);
  }
  return keys;
  }();
  return keys;
}

void walk(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
  fn(n);
  for (std::size_t i = 0; i < n.childCount(); ++i) walk(*n.child(i), fn);
}

template <class T>
T* findComponent(eng::Engine& e) {
  T* found = nullptr;
  if (e.activeScene())
    walk(e.activeScene()->root(), [&](eng::Node& n) {
      if (!found) found = n.getComponent<T>();
    });
  return found;
}

// Wide enough for four counters at the top of their range.
long long hitCount(eng::Engine& e) {
  long long sum = 0;
  for (const char* key : {"PLAYER_1AIKC", "AIAIKC", "PLAYER_1MULTI_PLAYERKC", "PLAYER_2MULTI_PLAYERKC"})
    sum += e.prefs().getInt(key);
  return sum;
}

// Seconds of game time between two presses of the scripted player: quick, but a press is
// never made in the same frame as the change it reacts to.
constexpr double kPressInterval = 0.05;
// A game that has not ended after this many turns is stuck. Counted in turns, not game time:
// the game time a turn takes grows with the frame step (each timed wait ends on a frame), so a
// time limit misfires at coarse steps. Whole games of random play take some 50 to 150 turns.
constexpr int kMaxGameTurns = 2000;
// No roll ending for this much game time means play stopped within a turn. One turn takes well
// under half a minute even at a coarse step.
constexpr double kMaxTurnSeconds = 600;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1 where there is none.
long statusKib(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

// The games after which BG_AUTOPLAY_RSS asks for the resident memory ("100,20000"); soaks compare
// them to find leaks. Entries that are not game numbers are ignored.
std::set<int> rssGames(const char* text) {
  std::set<int> games;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    if (end != item.c_str() && *end == '\0' && n > 0 && n <= 100000000) games.insert(static_cast<int>(n));
  }
  return games;
}
}  // namespace

Autoplay::Autoplay(int games, std::uint64_t seed, std::ostream& out)
    : games_(games), out_(out), rng_(seed ^ 0x5eed) {
  if (const char* text = std::getenv("BG_AUTOPLAY_RSS")) {
    reportRss_ = true;
    rssGames_ = rssGames(text);
  }
}

// On standard error, away from the per-game lines that scripts read from standard output.
// Besides the totals, the anonymous part and, where glibc's allocator runs, how much of its heap is
// in use and how much is free but still held: a growing "in use" is live data, a growing "free"
// is fragmentation, and anonymous memory outside both belongs to other allocators (drivers,
// libraries mapping their own).
void Autoplay::reportMemory() const {
  std::cerr << "autoplay: resident memory after game " << done_ << ": " << statusKib("VmRSS") << " KiB (peak "
            << statusKib("VmHWM") << " KiB; anonymous " << statusKib("RssAnon") << " KiB";
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 m = mallinfo2();
  std::cerr << "; heap in use " << (m.uordblks + m.hblkhd) / 1024 << " KiB, free in heap " << m.fordblks / 1024
            << " KiB, in " << m.hblks << " mappings " << m.hblkhd / 1024 << " KiB";
#endif
  std::cerr << ")" << std::endl;
}

void Autoplay::fail(eng::Engine& e, const std::string& what) {
  if (!failure_.empty()) return;
  std::ostringstream s;
  s << "game " << (done_ + 1) << ", frame " << e.frameCount() << ": " << what;
  failure_ = s.str();
}

void Autoplay::press(eng::Engine& e, const eng::Node& n) {
  const eng::Vec2 p = eng::screenPointOf(n);
  if (std::getenv("BG_AUTOPLAY_TRACE"))
    std::cerr << "t=" << e.time() << " press " << n.name << " (" << (n.parent() ? n.parent()->name : "") << ") at "
              << p.x << "," << p.y << " lands on " << (e.topmostAt(p) ? e.topmostAt(p)->name : "nothing") << "\n";
  e.input().pushDown(p);
  e.input().pushUp(p);
  lastPressAt_ = e.time();
}

void Autoplay::learnScene(eng::Engine& e) {
  // The checkers are made when the scene starts, a frame after it was built.
  if (parts_.generation == e.sceneGeneration() && !parts_.checkers.empty()) return;
  const bool sameScene = parts_.generation == e.sceneGeneration();
  parts_ = {};
  parts_.generation = e.sceneGeneration();
  eng::Scene* scene = e.activeScene();
  if (!scene) return;
  walk(scene->root(), [&](eng::Node& n) {
    if (auto* c = n.getComponent<bg::Checker>()) parts_.checkers.push_back(c);
    if (auto* p = n.getComponent<bg::Point_Pipes>()) parts_.points.push_back(p);
    if (!parts_.manager) parts_.manager = n.getComponent<bg::GamePlayManager_Backgammon>();
    if (!parts_.rules) parts_.rules = n.getComponent<bg::Pipe_PointsController>();
    if (!parts_.checkerController) parts_.checkerController = n.getComponent<bg::CheckerController>();
    if (!parts_.roller)
      if ((parts_.roller = n.getComponent<bg::RollTheDice_Controller>())) parts_.rollAnimation = n.getComponent<eng::Animation>();
  });
  parts_.tray1 = e.findNode("BearOff_Player1");
  if (parts_.manager && !sameScene) {
    // A new game.
    gameStart_ = lastTurnAt_ = e.time();
    turns_ = moves_ = 0;
    lastDiceCount_ = 0;
    wasRolling_ = false;
    hitsAtStart_ = hitCount(e);
    winSeen_ = false;
  }
}

void Autoplay::checkInvariants(eng::Engine& e) {
  if (parts_.checkers.empty()) return;  // the scene has not started yet
  // Where the checkers stand and which sides share a point follow from the tree's shape and
  // the checkers' arrival flags alone (tags and names are fixed when the nodes are made): they
  // are checked again whenever one of those changed, which every move does, and not in the
  // frames between, where the answer could not differ.
  arriving_.clear();
  for (const bg::Checker* c : parts_.checkers) arriving_.push_back(c->flag_CanMove_Checkers ? 1 : 0);
  if (placesCheckedAt_ != eng::Node::treeEpoch() || arriving_ != arrivingChecked_) {
    placesCheckedAt_ = eng::Node::treeEpoch();
    arrivingChecked_.swap(arriving_);
    checkPlaces(e);
    if (failed()) return;
  }
  for (int v : parts_.manager->GetCurrentDiceNumbers())
    if (v < 1 || v > 6) fail(e, "a remaining dice value is " + std::to_string(v));
  // The counters can only have moved if the store was written since they were last read.
  if (countersCheckedAt_ == e.prefs().changeCount()) return;
  countersCheckedAt_ = e.prefs().changeCount();
  const std::vector<std::string>& keys = statisticsKeys();
  lastCounters_.resize(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int now = e.prefs().getInt(keys[i]);
    if (lastCounters_[i] && now < *lastCounters_[i])
      fail(e, "counter " + keys[i] + " went down from " + std::to_string(*lastCounters_[i]) + " to " +
                  std::to_string(now));
    lastCounters_[i] = now;
  }
}

void Autoplay::checkPlaces(eng::Engine& e) {
  int side1 = 0, side2 = 0;
  for (bg::Checker* c : parts_.checkers) {
    eng::Node& n = c->node();
    (bg::IsSideOne(n) ? side1 : side2)++;
    const eng::Node* parent = n.parent();
    const bool onPoint = parent && (parent->tag == "Point_Pipes" || parent->tag == "BEAROFF_1" || parent->tag == "BEAROFF_2");
    const bool onBar = parent && (parent->name == "Bar_Player1" || parent->name == "Bar_Player2");
    if (!onPoint && !onBar) {
      fail(e, "a checker is under '" + (parent ? parent->name : std::string("nothing")) +
                  "', not on a point, a bar or a tray");
      return;
    }
  }
  if (side1 != 15 || side2 != 15) {
    fail(e, "side one has " + std::to_string(side1) + " checkers and side two " + std::to_string(side2));
    return;
  }
  // Points holding both sides: allowed only while the checker that hits is arriving.
  std::vector<Mix>& mixes = mixes_;
  mixes.clear();
  for (bg::Checker* c : parts_.checkers) {
    const eng::Node* parent = c->node().parent();
    if (parent->tag != "Point_Pipes") continue;
    auto it = std::find_if(mixes.begin(), mixes.end(), [&](const Mix& m) { return m.point == parent; });
    if (it == mixes.end()) it = mixes.insert(mixes.end(), Mix{parent, false, false, false});
    (bg::IsSideOne(c->node()) ? it->one : it->two) = true;
    it->arriving = it->arriving || c->flag_CanMove_Checkers;
  }
  for (const Mix& m : mixes)
    if (m.one && m.two && !m.arriving) fail(e, "point '" + m.point->name + "' holds checkers of both sides");
}

// The stored counters, as committed by the frame that just ended, as one object: a test that
// kills the process may rely on each reported value being on disk.
void Autoplay::writeCounters(eng::Engine& e, eng::JsonWriter& json) const {
  json.beginObject();
  for (const std::string& key : statisticsKeys())
    if (e.prefs().hasKey(key)) json.key(key).integer(e.prefs().getInt(key));
  json.endObject();
}

void Autoplay::afterFrame(eng::Engine& e) {
  if (finished()) return;
  learnScene(e);
  bg::GamePlayManager_Backgammon* gm = parts_.manager;
  if (!gm) {
    if (!closePromotion(e)) pressThroughMenus(e);
    if (e.time() - lastGameSeenAt_ > 30) fail(e, "no game scene for 30 s");
    return;
  }
  lastGameSeenAt_ = e.time();
  checkInvariants(e);
  if (failed()) return;

  // Turns and moves, as seen from the rolls and the remaining dice values.
  const std::size_t dice = gm->GetCurrentDiceNumbers().size();
  if (dice < lastDiceCount_) moves_ += static_cast<int>(lastDiceCount_ - dice);
  lastDiceCount_ = dice;
  const bool rolling = parts_.rollAnimation && parts_.rollAnimation->enabled();
  if (wasRolling_ && !rolling) {
    ++turns_;
    lastTurnAt_ = e.time();
  }
  wasRolling_ = rolling;

  if (gm->WiningDialoge && gm->WiningDialoge->activeInHierarchy()) {
    if (!winSeen_) {
      winSeen_ = true;
      const bool match = bg::MatchPlay::InMatch();
      // A game of a match may end by a pass, with no tray full: the record says who won.
      const bool sideOneWon =
          match ? bg::MatchRecorder::CurrentGame().winner == 0 : parts_.tray1 && parts_.tray1->childCount() == 15;
      const bool ai = App::gamePlayMode == App::PlayMode::AI;
      const std::string winner = sideOneWon ? "PLAYER_1" : (ai ? "AI" : "PLAYER_2");
      wins_[winner]++;
      ++done_;
      eng::JsonWriter json;
      json.beginObject().key("game").integer(done_).key("winner").string(winner).key("turns").integer(turns_);
      json.key("moves").integer(moves_).key("hits").integer(hitCount(e) - hitsAtStart_);
      json.key("seconds").number(e.time() - gameStart_).key("counters");
      writeCounters(e, json);
      if (match) {
        const bg::MatchState& m = bg::MatchPlay::state;
        matchPlay_ = true;
        ++matchGames_;
        json.key("match").integer(matchesDone_ + 1).key("score").beginArray().integer(m.score[0]).integer(m.score[1]);
        json.endArray().key("cube").integer(m.cube).key("points").integer(bg::MatchRecorder::CurrentGame().points);
      }
      out_ << json.endObject().text() << std::endl;
      if (match && bg::MatchPlay::state.over) {
        const bg::MatchState& m = bg::MatchPlay::state;
        ++matchesDone_;
        eng::JsonWriter line;
        line.beginObject().key("match").integer(matchesDone_).key("length").integer(m.length);
        line.key("winner").string(m.winner == 0 ? "PLAYER_1" : ai ? "AI" : "PLAYER_2");
        line.key("score").beginArray().integer(m.score[0]).integer(m.score[1]).endArray();
        line.key("games").integer(matchGames_).endObject();
        out_ << line.text() << std::endl;
        matchGames_ = 0;
      }
      if (reportRss_ && (rssGames_.count(done_) || finished())) reportMemory();
      if (finished()) return;
    }
    // Replay, through the dialog's button when the scene has one; at a match's end the match
    // dialog's "New match" instead.
    if (closePromotion(e)) return;
    if (e.time() - lastPressAt_ >= kPressInterval) {
      if (eng::Node* next = gm->MatchEndDialog; next && next->activeInHierarchy()) {
        if (eng::Node* again = next->find("NewMatchButton")) press(e, *again);
      } else if (eng::Node* replay = gm->WiningDialoge->find("ReplayButton"); replay && replay->activeInHierarchy()) {
        press(e, *replay);
      } else if (auto* ui = findComponent<bg::UIGamePlay_Controller>(e)) {
        ui->RePlayGame();
        lastPressAt_ = e.time();
      }
    }
    return;
  }
  if (turns_ > kMaxGameTurns) {
    fail(e, "the game did not end within " + std::to_string(kMaxGameTurns) + " turns");
    return;
  }
  if (e.time() - lastTurnAt_ > kMaxTurnSeconds) {
    fail(e, "no roll ended for " + std::to_string(static_cast<int>(kMaxTurnSeconds)) + " s of game time");
    return;
  }
  if (!closePromotion(e) && !answerCube(e)) act(e);
}

// A double offered to a side the scripted player plays: Take or Pass, as its decider says.
bool Autoplay::answerCube(eng::Engine& e) {
  bg::GamePlayManager_Backgammon* gm = parts_.manager;
  if (!gm->OfferPending() || !gm->CubeOfferDialog || !gm->CubeOfferDialog->activeInHierarchy()) return false;
  if (e.time() - lastPressAt_ < kPressInterval || !parts_.rules) return true;
  const int side = gm->OfferedTo();
  const bool take = bg::CubeDecider::ForPlayer(strong_[side == 0 ? 0 : 1])
                        .ShouldTake(parts_.rules->ReadBoard(), side, bg::MatchPlay::state);
  if (eng::Node* answer = gm->CubeOfferDialog->find(take ? "TakeButton" : "PassButton")) press(e, *answer);
  return true;
}

// A full-screen promotion covers the whole screen and takes every press: a player closes it
// with its close control and goes on.
bool Autoplay::closePromotion(eng::Engine& e) {
  // The close control survives scene changes: found once (or once per scene while there is
  // none), not by a search of the whole tree every frame.
  if (!closeControl_ && closeLookupGeneration_ != e.sceneGeneration()) {
    closeLookupGeneration_ = e.sceneGeneration();
    if (eng::Node* n = e.findNode("CloseInterstitial")) closeControl_ = n->weak();
  }
  eng::Node* close = closeControl_.get();
  if (!close || !close->activeInHierarchy()) return false;
  if (e.time() - lastPressAt_ >= kPressInterval) {
    press(e, *close);
    ++promotionsClosed_;
    eng::logInfo("autoplay: closed a full-screen promotion");
  }
  return true;
}

// Every screen before a game says how a player gets on from it (content/way_forward.h); a
// screen without one (the splash) moves on by itself.
void Autoplay::pressThroughMenus(eng::Engine& e) {
  if (e.time() - lastPressAt_ < kPressInterval) return;
  if (wayGeneration_ != e.sceneGeneration()) {
    wayGeneration_ = e.sceneGeneration();
    auto* way = findComponent<content::WayForward>(e);
    way_ = way ? way->weakAs<content::WayForward>() : eng::Weak<content::WayForward>{};
  }
  if (content::WayForward* way = way_.get())
    if (eng::Node* control = way->Next()) press(e, *control);
}

void Autoplay::act(eng::Engine& e) {
  if (e.time() - lastPressAt_ < kPressInterval) return;
  bg::GamePlayManager_Backgammon* gm = parts_.manager;
  const Turn turn = gm->GetCurrentPlayerTurn();
  const bool personsTurn =
      turn == Turn::PLAYER_1 || (turn == Turn::PLAYER_2 && App::gamePlayMode == App::PlayMode::MULTI_PLAYER);
  if (!personsTurn) return;

  // A highlighted destination first, then a marked checker, then the roll button.
  std::vector<eng::Node*> candidates;
  for (bg::Point_Pipes* p : parts_.points)
    if (p->isPointActivate) candidates.push_back(&p->node());
  if (strong_[bg::IsSideOneTurn(turn) ? 0 : 1]) {
    std::vector<eng::Node*> marked;
    for (bg::Checker* c : parts_.checkers)
      if (c->isCheckerActivate && !c->isFlying()) marked.push_back(&c->node());
    if (!candidates.empty() || !marked.empty()) {
      actStrong(e, candidates, marked);
      return;
    }
  }
  if (candidates.empty())
    for (bg::Checker* c : parts_.checkers)
      if (c->isCheckerActivate && !c->isFlying()) candidates.push_back(&c->node());
  if (!candidates.empty()) {
    press(e, *candidates[rng_.uniformInt(0, static_cast<int>(candidates.size()) - 1)]);
    return;
  }
  const bool rolling = parts_.rollAnimation && parts_.rollAnimation->enabled();
  // In a match, before the roll: a double when the side's decider wants one.
  if (gm->DoubleButton && gm->DoubleButton->activeInHierarchy() && !rolling && parts_.rules) {
    const int side = bg::IsSideOneTurn(turn) ? 0 : 1;
    if (bg::CubeDecider::ForPlayer(strong_[side]).ShouldDouble(parts_.rules->ReadBoard(), side, bg::MatchPlay::state)) {
      press(e, *gm->DoubleButton);
      return;
    }
  }
  if (parts_.roller && parts_.roller->rollDiceBtn && parts_.roller->rollDiceBtn->activeInHierarchy() && !rolling)
    press(e, *parts_.roller->rollDiceBtn);
  else if (eng::Node* done = gm->DoneButton; done && done->activeInHierarchy())
    press(e, *done);  // a stored "Confirm moves" makes the turn wait for Done
}

// The strong player's turn: the checker its plan names, then the point it planned for it. If
// the plan's checker is not marked (it never should be) the first marked one keeps play going.
void Autoplay::actStrong(eng::Engine& e, const std::vector<eng::Node*>& points, const std::vector<eng::Node*>& marked) {
  if (!points.empty()) {
    const eng::Node* target = points.front();
    for (const eng::Node* p : points)
      if (p == plannedDestination_) target = p;
    plannedDestination_ = nullptr;
    press(e, *target);
    return;
  }
  bg::GamePlayManager_Backgammon* gm = parts_.manager;
  std::optional<bg::StrongPlayer::Choice> choice;
  if (parts_.rules && parts_.checkerController)
    choice = bg::StrongPlayer::NextMove(*parts_.rules, *parts_.checkerController, gm->GetCurrentPlayerTurn(),
                                        gm->GetCurrentDiceNumbers());
  const eng::Node* checker = marked.front();
  plannedDestination_ = nullptr;
  if (choice && std::find(marked.begin(), marked.end(), choice->checker) != marked.end()) {
    checker = choice->checker;
    plannedDestination_ = choice->destination;
  }
  press(e, *checker);
}

void Autoplay::printSummary(double wall) {
  eng::JsonWriter json;
  json.beginObject().key("games").integer(done_).key("wins").beginObject();
  for (const auto& [side, n] : wins_) json.key(side).integer(n);
  json.endObject();
  if (matchPlay_) json.key("matches").integer(matchesDone_);
  json.key("games_per_second").number(wall > 0 ? done_ / wall : 0.0).endObject();
  out_ << json.text() << std::endl;
}

}  // namespace app
