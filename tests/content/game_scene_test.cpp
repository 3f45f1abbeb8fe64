// The real game scene on the headless engine: its wiring, the opening position as drawn on
// the board, and a person's presses going through the real controls.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/game_art.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/dice_id.h"
#include "game/game_play_manager_backgammon.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/pos_provider.h"
#include "game/roll_the_dice_controller.h"
#include "game/statics.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "support/harness.h"
#include "ui/statis_tics_script.h"
#include "ui/ui_game_play_controller.h"
#include "platform/audio/audio_source.h"

namespace {

using App = bg::AppController_BackGammon;
using testing_support::Harness;

struct GameScene {
  Harness h;
  explicit GameScene(App::PlayMode mode, int w = 1280, int hgt = 720) {
    bg::resetAllStatics();
    App::gamePlayMode = mode;
    h.renderer.setSize(w, hgt);
    h.screen.setSize(w, hgt);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
  }
  ~GameScene() { bg::resetAllStatics(); }

  eng::Node& node(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
  bg::Pipe_PointsController& pipes() { return *node("PipeController").getComponent<bg::Pipe_PointsController>(); }
  bg::CheckerController& checkers() { return *node("CheckersController").getComponent<bg::CheckerController>(); }
  eng::Node& dice() { return node("DiceParent_Controller"); }
  bool rolling() { return dice().getComponent<eng::Animation>()->enabled(); }

  // Presses the roll button and lets the tumble end; the toss dialog is closed by its OK.
  void rollByButton() {
    h.tapNode(node("RollButton"));
    ASSERT_TRUE(rolling());
    while (rolling()) h.step();
    h.step();
    if (node("PlayerTurnDb").activeSelf()) h.tapNode(*node("PlayerTurnDb").find("OkButton"));
  }
  std::vector<bg::Checker*> marked() {
    std::vector<bg::Checker*> out;
    for (eng::Node* n : h.engine->findNodesWithTag("PLAYER_1"))
      if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate) out.push_back(c);
    for (eng::Node* n : h.engine->findNodesWithTag("PLAYER_2"))
      if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate) out.push_back(c);
    return out;
  }
  std::vector<eng::Node*> highlightedPoints() {
    std::vector<eng::Node*> out;
    auto& p = pipes();
    std::vector<eng::Node*> all = p.all_Pipes;
    all.push_back(p.player1BearOffBoard);
    all.push_back(p.player2BearOffBoard);
    for (eng::Node* n : all)
      if (n->getComponent<bg::Point_Pipes>()->isPointActivate) out.push_back(n);
    return out;
  }
  eng::Rect screenRect(const eng::Node& n) { return eng::screenBounds(n, n.localRect(), eng::canvasOf(n)); }
};

TEST(GameScene, EveryNodeTheComponentsFindByNameExists) {
  GameScene g(App::PlayMode::AI);
  for (const char* name : {"GamePlayManager", "CheckersController", "PipeController", "DiceParent_Controller", "Board",
                           "Bar_Player1", "Bar_Player2", "BearOff_Player1", "BearOff_Player2", "MySounds", "MenuDB"})
    EXPECT_NE(g.h.engine->findNode(name), nullptr) << name;
  EXPECT_NE(g.node("MySounds").getComponent<eng::AudioSource>(), nullptr);
  EXPECT_EQ(g.dice().childCount(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(g.dice().child(i)->getComponent<eng::SpriteRenderer>(), nullptr);
    EXPECT_NE(g.dice().child(i)->getComponent<bg::DiceID>(), nullptr);
  }
  EXPECT_NE(g.dice().getComponent<eng::AudioSource>()->clip, nullptr);
}

TEST(GameScene, PointsTraysAndBarsAreWiredInIdOrder) {
  GameScene g(App::PlayMode::AI);
  auto& pipes = g.pipes();
  ASSERT_EQ(pipes.all_Pipes.size(), 24u);
  for (int i = 0; i < 24; ++i) {
    eng::Node* p = pipes.all_Pipes[static_cast<std::size_t>(i)];
    EXPECT_EQ(p->name, "Point_" + std::to_string(i));
    EXPECT_EQ(p->tag, "Point_Pipes");
    auto* pp = p->getComponent<bg::Point_Pipes>();
    ASSERT_NE(pp, nullptr);
    EXPECT_EQ(pp->Getpipe_Id(), i);
    EXPECT_GE(pp->checkerLocalPosArry.size(), 5u);
    EXPECT_FALSE(p->getComponent<eng::ImageWidget>()->enabled()) << "highlight shown at start on " << i;
    EXPECT_NE(p->getComponent<eng::Animation>(), nullptr);
  }
  ASSERT_EQ(pipes.homeBoardPipes_player1.size(), 6u);
  ASSERT_EQ(pipes.homeBoardPipes_player2.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(pipes.homeBoardPipes_player1[static_cast<std::size_t>(k)], pipes.all_Pipes[static_cast<std::size_t>(18 + k)]);
    EXPECT_EQ(pipes.homeBoardPipes_player2[static_cast<std::size_t>(k)], pipes.all_Pipes[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(pipes.player1BearOffBoard, &g.node("BearOff_Player1"));
  EXPECT_EQ(pipes.player2BearOffBoard, &g.node("BearOff_Player2"));
  EXPECT_EQ(g.checkers().bearofPlayer1, pipes.player1BearOffBoard);
  EXPECT_EQ(g.checkers().bearoffPlayer2, pipes.player2BearOffBoard);
  EXPECT_EQ(pipes.player1BearOffBoard->tag, "BEAROFF_1");
  EXPECT_EQ(pipes.player2BearOffBoard->tag, "BEAROFF_2");
  for (eng::Node* t : {pipes.player1BearOffBoard, pipes.player2BearOffBoard})
    EXPECT_GE(t->getComponent<bg::Point_Pipes>()->checkerLocalPosArry.size(), 5u);
  for (const char* bar : {"Bar_Player1", "Bar_Player2"}) {
    auto* pos = g.node(bar).getComponent<bg::PosProvider>();
    ASSERT_NE(pos, nullptr);
    ASSERT_GE(pos->ParentChiledPostion.size(), 5u);
    for (const eng::Vec3& s : pos->ParentChiledPostion) EXPECT_EQ(s.x, 0.0f);  // a bar flight aims at x = 0
  }
  EXPECT_EQ(g.checkers().PLAYER1_IN_GAME_CHECKERS.size(), 15u);
  EXPECT_EQ(g.checkers().PLAYER2_IN_GAME_CHECKERS.size(), 15u);
}

// Thirty checkers in the standard opening position, and the board reads the way a player at
// the bottom expects: side one's home board bottom right next to its tray, stacks growing from
// the edge towards the middle.
TEST(GameScene, OpeningPositionIsStandardAndDrawnTheRightWayUp) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  auto& pipes = g.pipes();
  std::map<int, std::pair<int, int>> counts;  // id -> (side one, side two)
  int total = 0;
  for (int id = 0; id < 24; ++id) {
    eng::Node* p = pipes.all_Pipes[static_cast<std::size_t>(id)];
    for (std::size_t k = 0; k < p->childCount(); ++k) {
      ++total;
      (p->child(k)->tag == "PLAYER_1" ? counts[id].first : counts[id].second)++;
    }
  }
  EXPECT_EQ(total, 30);
  const std::map<int, std::pair<int, int>> expected{{0, {2, 0}},  {11, {5, 0}}, {16, {3, 0}}, {18, {5, 0}},
                                                    {23, {0, 2}}, {12, {0, 5}}, {7, {0, 3}},  {5, {0, 5}}};
  EXPECT_EQ(counts, expected);

  const eng::Rect board = g.screenRect(g.node("Board"));
  const eng::Vec2 mid = board.center();
  for (int id = 18; id < 24; ++id) {
    const eng::Rect r = g.screenRect(*pipes.all_Pipes[static_cast<std::size_t>(id)]);
    EXPECT_GT(r.center().x, mid.x) << id;
    EXPECT_GT(r.center().y, mid.y) << id;  // screen y grows downwards
  }
  const eng::Rect tray1 = g.screenRect(g.node("BearOff_Player1")), tray2 = g.screenRect(g.node("BearOff_Player2"));
  EXPECT_GT(tray1.center().y, mid.y);
  EXPECT_LT(tray2.center().y, mid.y);
  EXPECT_GT(tray1.x, g.screenRect(*pipes.all_Pipes[23]).x);
  // Point 18's five checkers climb from the bottom edge towards the middle line.
  eng::Node* p18 = pipes.all_Pipes[18];
  float lastY = 1e9f;
  for (std::size_t k = 0; k < p18->childCount(); ++k) {
    const float y = eng::screenPointOf(*p18->child(k)).y;
    EXPECT_LT(y, lastY);
    lastY = y;
  }
  EXPECT_GT(eng::screenPointOf(*p18->child(0)).y, mid.y);
}

TEST(GameScene, RollButtonStartsTheRollAndTheValuesArriveAfterTheTumble) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  eng::Node& button = g.node("RollButton");
  ASSERT_TRUE(button.activeInHierarchy());
  g.h.tapNode(button);
  ASSERT_TRUE(g.rolling());
  // While tumbling the faces change and the dice turn.
  auto* face = g.dice().child(0)->getComponent<eng::SpriteRenderer>();
  std::vector<const eng::Image*> seen;
  bool turned = false;
  for (int i = 0; i < 30 && g.rolling(); ++i) {
    if (seen.empty() || seen.back() != face->sprite.get()) seen.push_back(face->sprite.get());
    turned = turned || g.dice().child(0)->localRotation() != 0.0f;
    g.h.step();
  }
  EXPECT_GE(seen.size(), 4u);
  EXPECT_TRUE(turned);
  while (g.rolling()) g.h.step();
  EXPECT_FALSE(button.activeSelf());
  auto* roller = g.dice().getComponent<bg::RollTheDice_Controller>();
  const int a = g.dice().child(0)->getComponent<bg::DiceID>()->diceIDValue;
  const int b = g.dice().child(1)->getComponent<bg::DiceID>()->diceIDValue;
  EXPECT_GE(a, 1);
  EXPECT_LE(a, 6);
  EXPECT_GE(b, 1);
  EXPECT_LE(b, 6);
  EXPECT_NE(a, b);  // the opening roll never ties
  EXPECT_EQ(face->sprite, roller->allDiceNumbers[static_cast<std::size_t>(a - 1)]);
  EXPECT_EQ(g.dice().child(0)->localRotation(), 0.0f);
  g.h.step();
  eng::Node& toss = g.node("PlayerTurnDb");
  EXPECT_TRUE(toss.activeSelf());
  EXPECT_NE(toss.child(0)->child(1)->getComponent<eng::TextLabel>()->text.find("Win Toss"), std::string::npos);
}

TEST(GameScene, APressOnAMarkedCheckerThenOnAHighlightedPointMovesIt) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  g.rollByButton();
  EXPECT_FALSE(g.node("PlayerTurnDb").activeSelf());
  auto marked = g.marked();
  ASSERT_FALSE(marked.empty());
  bg::Checker* checker = marked.front();
  EXPECT_TRUE(checker->node().child(1)->activeSelf()) << "a movable checker shows its ring";
  g.h.tapNode(checker->node());
  auto targets = g.highlightedPoints();
  ASSERT_FALSE(targets.empty());
  EXPECT_TRUE(targets.front()->getComponent<eng::ImageWidget>()->enabled());
  eng::Node* target = targets.front();
  const std::size_t before = target->childCount();
  // The press lands on the point's centre, which may be covered by checkers already there.
  g.h.tapNode(*target);
  EXPECT_EQ(checker->node().parent(), target);
  EXPECT_EQ(target->childCount(), before + 1);
  EXPECT_TRUE(g.highlightedPoints().empty());
  g.h.advance(1.5f);
  EXPECT_FALSE(checker->isFlying());
  EXPECT_EQ(checker->node().parent(), target);
}

// The board draws its holders in child order: the one a checker flies to goes last, so that the
// checker passes over everything on its way, flight after flight.
TEST(GameScene, EachFlightsDestinationIsDrawnLastOnTheBoard) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  eng::Node& board = g.node("Board");
  const auto isLast = [&](const eng::Node* n) { return board.child(board.childCount() - 1) == n; };
  g.rollByButton();
  int flights = 0;
  for (auto marked = g.marked(); !marked.empty() && flights < 2; marked = g.marked()) {
    // A checker with a destination other than the holder drawn last, where it can be told apart.
    eng::Node* target = nullptr;
    for (bg::Checker* c : marked) {
      g.h.tapNode(c->node());
      for (eng::Node* t : g.highlightedPoints())
        if (!isLast(t)) target = t;
      if (target) {
        g.h.tapNode(*target);
        ASSERT_TRUE(c->isFlying());
        break;
      }
    }
    ASSERT_NE(target, nullptr) << "no destination to tell apart";
    g.h.step();
    EXPECT_TRUE(isLast(target)) << "flight " << flights + 1 << " to " << target->name;
    ++flights;
    g.h.advance(1.5f);
  }
  EXPECT_EQ(flights, 2);
}

TEST(GameScene, MenuButtonTogglesTheMenuAndStatisticsShowZeros) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  eng::Node& menu = g.node("MenuDB");
  EXPECT_FALSE(menu.activeSelf());
  g.h.tapNode(g.node("MenuButton"));
  EXPECT_TRUE(menu.activeSelf());
  g.h.tapNode(g.node("MenuButton"));
  EXPECT_FALSE(menu.activeSelf());

  g.h.tapNode(g.node("MenuButton"));
  g.h.tapNode(*menu.find("StatisticsItem"));
  EXPECT_FALSE(menu.activeSelf());
  eng::Node& stats = g.node("StatisticsDialoge");
  ASSERT_TRUE(stats.activeSelf());
  auto* s = stats.getComponent<bg::StatisTics_Script>();
  for (eng::TextLabel* l : {s->TotalDiceWiningText_P1, s->TotalDiceWiningText_P2, s->TotalDiceRoll_P1, s->TotalDiceRoll_P2,
                            s->TotalKillCheckers_P1, s->TotalKillCheckers_P2, s->TotalPlayerWinin_P1, s->TotalPlayerWinin_P2})
    EXPECT_EQ(l->text, "0");
  // The rows show the checkers of the theme this game was dealt.
  EXPECT_EQ(s->PlayerI->getComponent<eng::ImageWidget>()->image,
            g.node("Player1TurnShow").find("CheckerImg")->getComponent<eng::ImageWidget>()->image);
}

TEST(GameScene, ResetAsksFirstAndNoReturnsToTheStatistics) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  g.h.prefs->setInt("PLAYER_1MULTI_PLAYERPW", 4);
  eng::Node& stats = g.node("StatisticsDialoge");
  eng::Node& warn = g.node("ResetPlayerPrefabWarningDialoge");
  stats.setActive(true);
  g.h.step();
  EXPECT_EQ(stats.getComponent<bg::StatisTics_Script>()->TotalPlayerWinin_P1->text, "4");
  g.h.tapNode(*stats.find("ResetButton"));
  EXPECT_TRUE(warn.activeSelf());
  EXPECT_FALSE(stats.activeSelf());
  g.h.tapNode(*warn.find("NoButton"));
  EXPECT_FALSE(warn.activeSelf());
  EXPECT_TRUE(stats.activeSelf());
  EXPECT_EQ(g.h.prefs->getInt("PLAYER_1MULTI_PLAYERPW"), 4);
  g.h.tapNode(*stats.find("ResetButton"));
  g.h.tapNode(*warn.find("YesButton"));
  EXPECT_FALSE(g.h.prefs->hasKey("PLAYER_1MULTI_PLAYERPW"));
  EXPECT_TRUE(stats.activeSelf());
  EXPECT_EQ(stats.getComponent<bg::StatisTics_Script>()->TotalPlayerWinin_P1->text, "0");
}

TEST(GameScene, TheMenusSoundSwitchFlipsTheOneSoundFlag) {
  GameScene g(App::PlayMode::AI);
  ASSERT_TRUE(App::isMusic);
  g.h.tapNode(g.node("MenuButton"));
  eng::Node& item = *g.node("MenuDB").find("SoundItem");
  EXPECT_EQ(item.find("Label")->getComponent<eng::TextLabel>()->text, "Sound: On");
  g.h.tapNode(item);
  EXPECT_FALSE(App::isMusic);
  g.h.step();
  EXPECT_EQ(item.find("Label")->getComponent<eng::TextLabel>()->text, "Sound: Off");
  g.h.tapNode(item);
  EXPECT_TRUE(App::isMusic);
  g.h.step();
  EXPECT_EQ(item.find("Label")->getComponent<eng::TextLabel>()->text, "Sound: On");
}

TEST(GameScene, ReplayReusesThePaintedArt) {
  GameScene g(App::PlayMode::AI);
  auto* ui = g.node("UIController").getComponent<bg::UIGamePlay_Controller>();
  const eng::Image* board0 = ui->BoardSprite[0].get();
  EXPECT_EQ(ui->BoardSprite.size(), 3u);
  EXPECT_EQ(ui->DiceDumSprite.size(), 4u);
  g.h.engine->loadScene(3);
  g.h.step(2);
  ui = g.node("UIController").getComponent<bg::UIGamePlay_Controller>();
  EXPECT_EQ(ui->BoardSprite[0].get(), board0);
  EXPECT_EQ(content::gameArtFor(1.0f).get(), content::gameArtFor(1.0f).get());
}

// The art is painted at the resolution the board is shown (the fitting itself is tested over
// the window shapes in game_scene_fit_test.cpp).
TEST(GameScene, TheBoardArtIsPaintedAtTheSizeItIsShown) {
  for (auto [w, hgt] : {std::pair{1280, 720}, {1024, 768}, {800, 800}, {2160, 1080}, {2400, 1080}}) {
    GameScene g(App::PlayMode::AI, w, hgt);
    const eng::Node& board = g.node("Board");
    const eng::Rect r = eng::screenBounds(board, board.localRect(), eng::canvasOf(board));
    auto* ui = g.node("UIController").getComponent<bg::UIGamePlay_Controller>();
    EXPECT_NEAR(ui->BoardSprite[0]->pixels().width, r.w, 3) << w << "x" << hgt;
  }
}

}  // namespace

namespace {

// Checkers of a stack or a bar overlap; a press on any of them reaches the one that may move,
// even when it lies underneath (the bar's first-hit checker can be covered by a later one).
TEST(GameScene, APressOnAStackReachesItsMovableChecker) {
  for (const char* holder : {"Point_18", "Bar_Player1"}) {
    GameScene g(App::PlayMode::MULTI_PLAYER);
    eng::Node& to = g.node(holder);
    eng::Node* point11 = g.pipes().all_Pipes[11];
    if (to.name == "Bar_Player1") {
      // Two side-one checkers on the bar, the later one lying on top of the first.
      for (int k = 0; k < 2; ++k) {
        eng::Node* c = point11->child(point11->childCount() - 1);
        c->setParent(&to, false);
        c->setLocalPosition({0, 28, 0});
      }
    }
    eng::Node* movable = to.name == "Bar_Player1" ? to.child(0) : to.child(to.childCount() - 1);
    eng::Node* pressed = to.name == "Bar_Player1" ? to.child(1) : to.child(0);
    movable->getComponent<bg::Checker>()->HighLight_Activate_Checker();
    g.h.tapNode(*pressed);
    EXPECT_EQ(App::selectedCheckertoMove.get(), movable) << holder;
  }
}

}  // namespace

namespace {

// Once a person has selected a checker, only one of its highlighted points moves it: a press
// on another movable checker, on the selected checker again, on an opponent's checker or on
// the empty board changes nothing (presses go through the board's controls).
struct AfterSelectionCase {
  const char* name;
  // What to press, given the selected checker and the checkers marked before the selection;
  // null when the position offers no such target.
  eng::Node* (*target)(GameScene&, bg::Checker& selected, const std::vector<bg::Checker*>& markedBefore);
};

class PressAfterSelection : public ::testing::TestWithParam<AfterSelectionCase> {};

TEST_P(PressAfterSelection, ChangesNothing) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  g.rollByButton();
  const auto markedBefore = g.marked();
  ASSERT_GE(markedBefore.size(), 2u);
  bg::Checker& selected = *markedBefore.front();
  g.h.tapNode(selected.node());
  ASSERT_EQ(App::selectedCheckertoMove.get(), &selected.node());
  const auto targets = g.highlightedPoints();
  ASSERT_FALSE(targets.empty());
  const auto* manager = g.node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>();
  const std::vector<int> dice = manager->GetCurrentDiceNumbers();
  eng::Node* from = selected.node().parent();
  const std::vector<bg::Checker*> markedAfterSelection = g.marked();

  eng::Node* press = GetParam().target(g, selected, markedBefore);
  ASSERT_NE(press, nullptr);
  g.h.tapNode(*press);
  g.h.step(3);
  EXPECT_EQ(App::selectedCheckertoMove.get(), &selected.node()) << "the selection switched";
  EXPECT_EQ(g.highlightedPoints(), targets) << "the destinations changed";
  EXPECT_EQ(g.marked(), markedAfterSelection) << "checkers were marked again";
  EXPECT_EQ(manager->GetCurrentDiceNumbers(), dice);
  EXPECT_EQ(selected.node().parent(), from);
  EXPECT_TRUE(selected.node().child(1)->activeSelf()) << "the selected look went away";
  for (eng::Node* n : g.h.engine->findNodesWithTag(selected.node().tag))
    EXPECT_FALSE(n->getComponent<bg::Checker>()->isFlying()) << n->name << " moved";

  // One of its highlighted points still moves it.
  g.h.tapNode(*targets.front());
  EXPECT_EQ(selected.node().parent(), targets.front());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressAfterSelection,
    ::testing::Values(
        AfterSelectionCase{"AnotherMovableChecker",
                           [](GameScene&, bg::Checker& sel, const std::vector<bg::Checker*>& before) -> eng::Node* {
                             for (bg::Checker* c : before)
                               if (c != &sel && c->node().parent() != sel.node().parent()) return &c->node();
                             return nullptr;
                           }},
        AfterSelectionCase{"TheSelectedCheckerAgain",
                           [](GameScene&, bg::Checker& sel, const std::vector<bg::Checker*>&) -> eng::Node* {
                             return &sel.node();
                           }},
        AfterSelectionCase{"AnOpponentsChecker",
                           [](GameScene& g, bg::Checker& sel, const std::vector<bg::Checker*>&) -> eng::Node* {
                             const std::string other = sel.node().tag == "PLAYER_1" ? "PLAYER_2" : "PLAYER_1";
                             for (eng::Node* n : g.h.engine->findNodesWithTag(other))
                               if (auto* p = n->parent()->getComponent<bg::Point_Pipes>(); p && !p->isPointActivate)
                                 return n;
                             return nullptr;
                           }},
        // The bar holds no checker at the start: there the press lands on the board itself.
        AfterSelectionCase{"TheEmptyBoard",
                           [](GameScene& g, bg::Checker&, const std::vector<bg::Checker*>&) -> eng::Node* {
                             eng::Node& bar = g.node("Bar_Player1");
                             return g.h.engine->topmostAt(eng::screenPointOf(bar)) == &g.node("Board") ? &bar : nullptr;
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// Against the computer, a person's presses never act for it: during its 0.5 s wait its marked
// checkers and, after a press on one, the points stay the computer's; it then moves as usual.
TEST(GameScene, APersonCannotMoveTheComputersCheckers) {
  GameScene g(App::PlayMode::AI);
  auto* manager = g.node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>();
  bg::Checker* computers = nullptr;
  // Play the person's side through the controls until the computer has marked its checkers.
  for (int frame = 0; frame < 60 * 600 && !computers; ++frame) {
    if (g.node("PlayerTurnDb").activeSelf()) {
      g.h.tapNode(*g.node("PlayerTurnDb").find("OkButton"));
      continue;
    }
    if (manager->GetCurrentPlayerTurn() == App::PlayerTurn::AI) {
      for (eng::Node* n : g.h.engine->findNodesWithTag("PLAYER_2"))
        if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate && !c->isFlying()) computers = c;
      g.h.step();
      continue;
    }
    if (auto points = g.highlightedPoints(); !points.empty()) {
      g.h.tapNode(*points.front());
    } else if (auto marked = g.marked(); !marked.empty() && !marked.front()->isFlying()) {
      g.h.tapNode(marked.front()->node());
    } else if (g.node("RollButton").activeInHierarchy() && !g.rolling()) {
      g.h.tapNode(g.node("RollButton"));
    } else {
      g.h.step();
    }
  }
  ASSERT_NE(computers, nullptr) << "the computer never got to move";
  const std::vector<int> dice = manager->GetCurrentDiceNumbers();
  eng::Node* from = computers->node().parent();
  ASSERT_EQ(g.h.engine->topmostAt(eng::screenPointOf(computers->node())), &computers->node());
  g.h.tapNode(computers->node());
  EXPECT_NE(App::selectedCheckertoMove.get(), &computers->node()) << "the person selected the computer's checker";
  EXPECT_TRUE(g.highlightedPoints().empty());
  EXPECT_TRUE(computers->isCheckerActivate) << "still the computer's to choose";
  EXPECT_EQ(computers->node().parent(), from);
  // Even with the computer's destinations highlighted (its own click, as its move makes it), a
  // person's press on one of them does nothing.
  computers->ClickChecker();
  const auto points = g.highlightedPoints();
  ASSERT_FALSE(points.empty());
  g.h.tapNode(*points.front());
  EXPECT_EQ(manager->GetCurrentDiceNumbers(), dice);
  EXPECT_FALSE(computers->isFlying());
  EXPECT_EQ(g.highlightedPoints(), points);
  // The computer's own move comes after its wait.
  g.h.advance(0.6f);
  bool moving = false;
  for (eng::Node* n : g.h.engine->findNodesWithTag("PLAYER_2")) moving = moving || n->getComponent<bg::Checker>()->isFlying();
  EXPECT_TRUE(moving || manager->GetCurrentDiceNumbers().size() < dice.size()) << "the computer did not move";
}

// The first-hit checker on the bar stays marked while it is selected, so a second press on
// it, even one landing on a later checker lying over it, selects it again; one of its points
// then moves it.
TEST(GameScene, TheFirstHitBarCheckerCanBePressedAgain) {
  GameScene g(App::PlayMode::MULTI_PLAYER);
  g.rollByButton();
  auto* manager = g.node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>();
  const bool sideOne = manager->GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1;
  for (bg::Checker* c : g.marked()) c->OffLight_Deactivate_Checker();
  // Two checkers of the side to move on its bar, the later one lying over the first (taken
  // from under a stack of five, so neither was among the side's top checkers).
  eng::Node& bar = g.node(sideOne ? "Bar_Player1" : "Bar_Player2");
  eng::Node* from = g.pipes().all_Pipes[sideOne ? 11 : 12];
  for (int k = 0; k < 2; ++k) {
    eng::Node* c = from->child(0);
    c->setParent(&bar, false);
    c->setLocalPosition({0, sideOne ? 28.0f : -28.0f, 0});
  }
  bg::Checker& first = *bar.child(0)->getComponent<bg::Checker>();
  first.HighLight_Activate_Checker();
  g.h.tapNode(first.node());
  ASSERT_EQ(App::selectedCheckertoMove.get(), &first.node());
  const auto targets = g.highlightedPoints();
  ASSERT_FALSE(targets.empty());
  EXPECT_TRUE(first.isCheckerActivate) << "a bar checker keeps its mark while selected";

  g.h.tapNode(*bar.child(1));  // lands on the later checker, on top
  EXPECT_EQ(App::selectedCheckertoMove.get(), &first.node());
  EXPECT_EQ(g.highlightedPoints(), targets) << "its destinations are highlighted again";
  g.h.tapNode(*targets.back());
  EXPECT_EQ(first.node().parent(), targets.back());
}

}  // namespace
