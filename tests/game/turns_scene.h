/*
 * Builds a game scene for tests and gives them control over the dice. GameHarness resets the
 * global state, sets the mode and loads scene 3, whose builder fills a fresh Refs with pointers
 * into the new tree. To fix a roll, seedForDice() searches for a seed that yields the wanted
 * values, finishRollWith() plants it in the harness's random source and steps frames until the
 * roll animation is off. Images that tests compare by identity come from one Art object that
 * survives scene reloads.
 */
#pragma once
// A small game scene for the turn, dice, layout and in-game screen tests: the real components
// wired as the game needs them, tiny placeholder images, and a seed search that makes the
// harness's random source produce chosen dice.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "platform/audio/audio_source.h"
#include "platform/input/controls.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "support/harness.h"
#include "ui/player_pre_manager.h"
#include "ui/statis_tics_script.h"
#include "ui/ui_game_play_controller.h"

namespace turns_test {

// Only the identity, name and size of these images matter, so the pixels are left as the bitmap
// creates them.
inline eng::ImageRef pixel(const std::string& name, int w = 1, int h = 1) {
  eng::Bitmap b(w, h);
  return eng::makeImage(name, std::move(b));
}

inline eng::AudioClipRef clip(const std::string& name) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = name;
  c->samples.assign(10, 0);
  return c;
}

// Everything a test wants to reach in the built scene.
struct Refs {
  // These pointers belong to the current scene. A reload replaces the whole struct, so a test must
  // read them again from the harness and not keep copies.
  bg::GamePlayManager_Backgammon* manager{nullptr};
  bg::RollTheDice_Controller* dice{nullptr};
  bg::CheckerController* checkers{nullptr};
  bg::Pipe_PointsController* pipes{nullptr};
  bg::UIGamePlay_Controller* ui{nullptr};
  bg::StatisTics_Script* stats{nullptr};
  eng::Node* diceNode{nullptr};
  eng::Node* rollButton{nullptr};
  eng::Node* player1Turn{nullptr};
  eng::Node* player2Turn{nullptr};
  eng::Node* tossDialog{nullptr};
  eng::TextLabel* tossLabel{nullptr};
  eng::Node* winDialog{nullptr};
  eng::Node* resetWarning{nullptr};
  eng::Node* statsDialog{nullptr};
  eng::Node* menu{nullptr};
  eng::Node* board{nullptr};
  eng::Node* background{nullptr};
  eng::ImageWidget* player1Img{nullptr};
  eng::ImageWidget* player2Img{nullptr};
  // The index is the point's id, 0..23; the trays are not in the list.
  std::vector<eng::Node*> points;
  // Which template built a checker: its node name is "<side>_<template index>".
};

struct Options {
  // At most 3, because the scene takes this many entries from the front of Art's board and
  // background lists, which hold three each.
  int themes{3};
  std::optional<std::uint64_t> seed;  // seeds the random source before the scene is built
};

// Images shared by every build so tests can compare identities.
struct Art {
  // Face v is at index v - 1.
  std::vector<eng::ImageRef> faces;    // dice faces 1..6
  std::vector<eng::ImageRef> boards;   // per theme
  std::vector<eng::ImageRef> backs;    // per theme
  std::vector<eng::ImageRef> goti;     // the four checker images, distinct native sizes
  std::vector<eng::ImageRef> statImgs; // statistics row images
  eng::AudioClipRef rollSound{clip("roll")};
  eng::AudioClipRef dialogSound{clip("dialog")};
  Art() {
    for (int v = 1; v <= 6; ++v) faces.push_back(pixel("face" + std::to_string(v)));
    for (int t = 0; t < 3; ++t) {
      boards.push_back(pixel("board" + std::to_string(t)));
      backs.push_back(pixel("back" + std::to_string(t)));
    }
    // The sizes run 10x10, 11x11, 12x12 and 13x13, so a test can tell from a size alone which
    // image was applied.
    for (int i = 0; i < 4; ++i) goti.push_back(pixel("goti" + std::to_string(i), 10 + i, 10 + i));
    for (int i = 0; i < 4; ++i) statImgs.push_back(pixel("stat" + std::to_string(i)));
  }
};

inline Art& art() {
  // Built on first use and kept for the whole test program, so every harness sees the same image
  // objects. Tests must treat it as read-only.
  static Art a;
  return a;
}

inline eng::Prefab checkerTemplate(bool sideOne, int index) {
  return [sideOne, index] {
    // The index in the name tells which template made a checker, for example "P1_0" for side one's
    // first.
    auto n = std::make_unique<eng::Node>(std::string(sideOne ? "P1_" : "P2_") + std::to_string(index));
    n->tag = sideOne ? "PLAYER_1" : "PLAYER_2";
    n->rect();
    n->addComponent<eng::ImageWidget>().image = pixel("template");
    // The order of the children is fixed: the count is child 0 and the highlighter child 1.
    n->createChild("Count").addComponent<eng::TextLabel>();
    eng::Node& hl = n->createChild("Highlighter");
    hl.addComponent<eng::ImageWidget>();
    hl.addComponent<eng::Animation>().loop = true;
    auto& checker = n->addComponent<bg::Checker>();
    n->addComponent<eng::Button>().onClick = [&checker] { checker.ClickChecker(); };
    return n;
  };
}

inline void buildGameScene(eng::Scene& scene, Refs& r, const Options& opt) {
  // Expects a fresh Refs: the points are appended to its list, so a used one would end up with 48
  // entries and all_Pipes would hold nodes of the old scene.
  eng::Node& root = scene.root();
  root.createChild("Camera").addComponent<eng::Camera>();
  eng::Node& canvas = root.createChild("Canvas");
  canvas.addComponent<eng::Canvas>();

  eng::Node& sounds = root.createChild("MySounds");
  sounds.addComponent<eng::AudioSource>();

  eng::Node& boardNode = canvas.createChild("Board");
  boardNode.addComponent<eng::ImageWidget>();
  r.board = &boardNode;
  eng::Node& bg = root.createChild("GamePlayBg");
  bg.addComponent<eng::SpriteRenderer>();
  r.background = &bg;

  // The controller nodes are created before any component, because points, dice and statistics
  // need their addresses while the controllers themselves are still to be added.
  eng::Node& pipeNode = root.createChild("PipeController");
  eng::Node& checkerNode = root.createChild("CheckersController");
  eng::Node& managerNode = root.createChild("GamePlayManager");
  eng::Node& diceNode = root.createChild("DiceParent_Controller");
  eng::Node& uiNode = canvas.createChild("UIController");

  // Points, trays and bars share the same five slots, at y = 0, 10, 20, 30 and 40, whichever row
  // they are in.
  auto slots = [] {
    std::vector<eng::Vec3> s;
    for (int k = 0; k < 5; ++k) s.push_back({0, 10.0f * k, 0});
    return s;
  };
  auto makePoint = [&](eng::Node& parent, const std::string& name, const std::string& tag) -> eng::Node& {
    eng::Node& p = parent.createChild(name);
    p.tag = tag;
    p.rect();
    auto& img = p.addComponent<eng::ImageWidget>();
    img.setEnabled(false);
    auto& pp = p.addComponent<bg::Point_Pipes>();
    pp.checkerControllerObj = &checkerNode;
    pp.pipeController = &pipeNode;
    pp.GamPlayerManagerObj = &managerNode;
    pp.checkerLocalPosArry = slots();
    p.addComponent<eng::Button>().onClick = [&pp] { pp.Clicked_Points(); };
    return p;
  };
  for (int i = 0; i < 24; ++i) r.points.push_back(&makePoint(boardNode, "Point_" + std::to_string(i), "Point_Pipes"));
  eng::Node& tray1 = makePoint(boardNode, "BearOff_Player1", "BEAROFF_1");
  eng::Node& tray2 = makePoint(boardNode, "BearOff_Player2", "BEAROFF_2");
  for (const char* bar : {"Bar_Player1", "Bar_Player2"})
    boardNode.createChild(bar).addComponent<bg::PosProvider>().ParentChiledPostion = slots();

  auto& pipes = pipeNode.addComponent<bg::Pipe_PointsController>();
  pipes.all_Pipes = r.points;
  // Side one bears off from 18..23 and side two from 0..5; the lists take the nodes just made, so
  // the points must exist by now.
  for (int i = 18; i < 24; ++i) pipes.homeBoardPipes_player1.push_back(r.points[i]);
  for (int i = 0; i < 6; ++i) pipes.homeBoardPipes_player2.push_back(r.points[i]);
  pipes.player1BearOffBoard = &tray1;
  pipes.player2BearOffBoard = &tray2;
  pipes.PipeClick_Sound = clip("pipe");
  r.pipes = &pipes;

  eng::Node& noMoves = canvas.createChild("NoMoves");
  noMoves.setActive(false);
  auto& checkers = checkerNode.addComponent<bg::CheckerController>();
  checkers.PipeController = &pipeNode;
  checkers.gameManager = &managerNode;
  checkers.noMovesDialogeBox = &noMoves;
  checkers.bearofPlayer1 = &tray1;
  checkers.bearoffPlayer2 = &tray2;
  checkers.KillChecker_Sound = clip("kill");
  checkers.CheckerClickSound = clip("click");
  checkers.DialoOpenSound = clip("nomove");
  checkers.checkerMovmentSound = clip("move");
  for (int i = 0; i < 15; ++i) {
    checkers.PLAYER1_IN_GAME_CHECKERS.push_back(checkerTemplate(true, i));
    checkers.PLAYER2_IN_GAME_CHECKERS.push_back(checkerTemplate(false, i));
  }
  r.checkers = &checkers;

  // Dice: four dice, a short roll animation, the roll sound, the roll button.
  for (int i = 0; i < 4; ++i) {
    eng::Node& d = diceNode.createChild("Dice_" + std::to_string(i));
    d.addComponent<eng::SpriteRenderer>();
    d.addComponent<bg::DiceID>();
  }
  auto& rollAnim = diceNode.addComponent<eng::Animation>();
  rollAnim.length = 0.5f;
  // The animation's enabled flag doubles as the sign that a roll is running: animationRunning()
  // reads it, so it has to start off.
  rollAnim.setEnabled(false);
  diceNode.addComponent<eng::AudioSource>().clip = art().rollSound;
  auto& dice = diceNode.addComponent<bg::RollTheDice_Controller>();
  dice.allDiceNumbers = art().faces;
  dice.GP_ManagerObj = &managerNode;
  eng::Node& rollBtn = canvas.createChild("RollButton");
  rollBtn.rect();
  rollBtn.addComponent<eng::ImageWidget>();
  // The handler refers to the roller of this build, which lives in the same scene as the button.
  rollBtn.addComponent<eng::Button>().onClick = [&dice] { dice.RollThe_Dice(); };
  rollBtn.setActive(false);
  dice.rollDiceBtn = &rollBtn;
  r.dice = &dice;
  r.diceNode = &diceNode;
  r.rollButton = &rollBtn;

  // Turn indicators, each with a name label (child 0) and a marker (child 1).
  auto indicator = [&](const std::string& name, eng::TextLabel*& label, eng::ImageWidget*& img) -> eng::Node& {
    // The label and the image are handed back through the reference parameters, since the caller
    // needs them as well as the node. The checker image is a child of its own, separate from the
    // indicator's background image.
    eng::Node& n = canvas.createChild(name);
    n.addComponent<eng::ImageWidget>();
    label = &n.createChild("Name").addComponent<eng::TextLabel>();
    n.createChild("Marker").setActive(false);
    img = &n.createChild("Checker").addComponent<eng::ImageWidget>();
    return n;
  };
  eng::TextLabel *name1 = nullptr, *name2 = nullptr;
  r.player1Turn = &indicator("Player1TurnShow", name1, r.player1Img);
  r.player2Turn = &indicator("Player2TurnShow", name2, r.player2Img);

  // Dialogs.
  eng::Node& toss = canvas.createChild("PlayerTurnDb");
  // No component is given the winner label directly, only the dialog node, so keep this nesting:
  // the box is child 0 of the dialog, with the title as its child 0 and the winner as its child 1.
  eng::Node& tossBox = toss.createChild("Box");
  tossBox.createChild("Title").addComponent<eng::TextLabel>().text = "Toss";
  r.tossLabel = &tossBox.createChild("Winner").addComponent<eng::TextLabel>();
  toss.setActive(false);
  r.tossDialog = &toss;

  eng::Node& win = canvas.createChild("WiningDialoge");
  auto& winMesg = win.createChild("Mesg").addComponent<eng::TextLabel>();
  auto& winText = win.createChild("Text").addComponent<eng::TextLabel>();
  win.setActive(false);
  r.winDialog = &win;

  eng::Node& menu = canvas.createChild("MenuDB");
  menu.setActive(false);
  r.menu = &menu;
  eng::Node& warn = canvas.createChild("ResetWarning");
  warn.setActive(false);
  r.resetWarning = &warn;

  eng::Node& statsNode = canvas.createChild("StatisticsDialoge");
  auto& stats = statsNode.addComponent<bg::StatisTics_Script>();
  stats.PlayerI = &statsNode.createChild("Row1Img");
  stats.PlayerI->addComponent<eng::ImageWidget>();
  stats.Player2 = &statsNode.createChild("Row2Img");
  stats.Player2->addComponent<eng::ImageWidget>();
  stats.PlayerShowSpite = art().statImgs;
  stats.GamePlayManager = &managerNode;
  auto label = [&](const char* n) { return &statsNode.createChild(n).addComponent<eng::TextLabel>(); };
  stats.TotalDiceWiningText_P1 = label("DW1");
  stats.TotalDiceWiningText_P2 = label("DW2");
  stats.TotalDiceRoll_P1 = label("DR1");
  stats.TotalDiceRoll_P2 = label("DR2");
  stats.TotalKillCheckers_P1 = label("KC1");
  stats.TotalKillCheckers_P2 = label("KC2");
  stats.TotalPlayerWinin_P1 = label("PW1");
  stats.TotalPlayerWinin_P2 = label("PW2");
  // The dialog is switched off only after its component has all its fields.
  statsNode.setActive(false);
  r.stats = &stats;
  r.statsDialog = &statsNode;

  auto& ui = uiNode.addComponent<bg::UIGamePlay_Controller>();
  ui.PlayerTurnDb = &toss;
  ui.WiningDialoge = &win;
  ui.ResetPlayerPrefabWarningDialoge = &warn;
  ui.StatisticsDialoge = &statsNode;
  ui.Player1Text = name1;
  ui.Player2Text = name2;
  ui.DialoOpenSound = art().dialogSound;
  ui.Board = &boardNode;
  ui.GamePlayBg = &bg;
  ui.DummyTurnshowPlayer1_Img = r.player1Img;
  ui.DummyTurnshowPlayer2_Img = r.player2Img;
  // Taking just the first entries lets a test run with fewer themes, while the images stay the
  // shared ones it can compare with.
  ui.BoardSprite.assign(art().boards.begin(), art().boards.begin() + opt.themes);
  ui.BackgroundSp.assign(art().backs.begin(), art().backs.begin() + opt.themes);
  ui.DiceDumSprite = art().goti;
  r.ui = &ui;

  auto& manager = managerNode.addComponent<bg::GamePlayManager_Backgammon>();
  manager.checkerController_obMnager = &checkerNode;
  manager.PointsController_ObjManager = &pipeNode;
  manager.DiceRollObject = &diceNode;
  manager.Gamplay_UIObj = &uiNode;
  manager.Player1TurnShow_Obj = r.player1Turn;
  manager.Player2TurnShow_Obj = r.player2Turn;
  manager.WiningDialoge = &win;
  manager.WiningText = &winText;
  manager.WiningMesg = &winMesg;
  // The rule book needs the manager component itself and not its node, so this link can be made
  // only now; the other links to the manager are node pointers and could be set earlier.
  pipes.GamePlayManager_Backgammon_Script = &manager;
  r.manager = &manager;
}

// A seed for which a fresh eng::Random gives exactly these uniformInt(1, 6) values first.
inline std::uint64_t seedForDice(const std::vector<int>& values) {
  // Seeds are tried upwards from 1, so the same values give the same seed each time. Two dice
  // match once in 36 seeds on average, four dice once in 1296. An empty list returns 1 at once,
  // and a value outside 1..6 would never be found.
  for (std::uint64_t s = 1;; ++s) {
    eng::Random r(s);
    bool ok = true;
    for (int v : values)
      if (r.uniformInt(1, 6) != v) {
        ok = false;
        break;
      }
    if (ok) return s;
  }
}

// The harness with the game scene as build index 3 (and empty scenes 0 to 2 to return to).
struct GameHarness {
  testing_support::Harness h;
  Refs r;
  Options opt;
  // Rises by one each time scene 3 is built, so a test can tell that a reload really took place.
  int builds{0};

  explicit GameHarness(bg::AppController_BackGammon::PlayMode mode, Options o = {}) : opt(o) {
    // The reset comes first because it sets the mode back to AI and would undo the next line.
    bg::resetAllStatics();
    bg::AppController_BackGammon::gamePlayMode = mode;
    eng::SceneTable table;
    for (const char* name : {"Splash", "MainMenue", "ModeSelection"})
      table.push_back({name, [](eng::Scene&) {}});
    table.push_back({"GamePlay", [this](eng::Scene& s) {
                       // Clears the pointers of the scene before, and with them the point list
                       // that the builder appends to.
                       r = Refs{};
                       ++builds;
                       buildGameScene(s, r, opt);
                     }});
    h.engine->setScenes(std::move(table));
    if (opt.seed) h.random.seed(*opt.seed);
    // No frame is stepped here, so a test decides itself when the scene's first frame runs.
    h.engine->loadScene(3);
  }
  ~GameHarness() { bg::resetAllStatics(); }

  // Makes the next dice drawn by the roller these values, then lets the running roll end.
  void finishRollWith(const std::vector<int>& values) {
    // This works only if the dice are the next numbers drawn from the random source; another draw
    // before the end of the roll would shift them. If no roll is running the loop ends at once and
    // the seed waits for the next one.
    h.random.seed(seedForDice(values));
    while (animationRunning()) h.step();
  }
  bool animationRunning() const { return r.diceNode->getComponent<eng::Animation>()->enabled(); }
  // Starts a roll by the button's operation and ends it with these values.
  void rollWith(const std::vector<int>& values) {
    // The roll has to be running when this returns, or the wait in finishRollWith() would end
    // without a step.
    r.dice->RollThe_Dice();
    finishRollWith(values);
  }
  int pref(const std::string& key) { return h.prefs->getInt(key); }
  std::vector<bool> diceShown() const {
    std::vector<bool> v;
    // Reads each die's own flag, so the result does not depend on whether the parent is shown.
    for (int i = 0; i < 4; ++i) v.push_back(r.diceNode->child(i)->activeSelf());
    return v;
  }
  std::vector<int> diceValues() const {
    std::vector<int> v;
    // Hidden dice are included with whatever value they hold, so compare with diceShown() to know
    // which of them count.
    for (int i = 0; i < 4; ++i) v.push_back(r.diceNode->child(i)->getComponent<bg::DiceID>()->diceIDValue);
    return v;
  }
};

}  // namespace turns_test
