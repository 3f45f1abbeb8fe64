/*
 * Builds a complete backgammon scene in code and drives it for the game tests. The constructor
 * registers build() in a scene table and loads it; build() fills the public node and component
 * pointers through which the other methods work. begin() settles the opening once per scene, calls
 * setPosition() and only then gives the dice to the turn manager, since marking depends on what
 * lies on the board. Queries read the live nodes and cache nothing. move() only clicks, so a test
 * steps frames afterwards, for instance with settle(), to let checkers arrive.
 */
#include "game/test_board.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "game/dice_id.h"
#include "game/sides.h"
#include "game/statics.h"
#include "platform/audio/audio_source.h"
#include "platform/input/button.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"

namespace bgtest {

using App = bg::AppController_BackGammon;

namespace {

// The last argument sets the bitmap's 4 pixels against the size the image should claim: 4/52,
// about 0.077, by default and 4/680 for the board.
eng::ImageRef tinyImage(const std::string& name, float nativeSize = 52) {
  eng::Bitmap bmp(4, 4);
  for (auto& b : bmp.rgba) b = 255;
  return eng::makeImage(name, std::move(bmp), 4.0f / nativeSize);
}

eng::AudioClipRef clip(const std::string& name) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = name;
  c->samples.assign(441, 0);
  return c;
}

eng::Node& uiNode(eng::Node& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
  eng::Node& n = parent.createChild(name);
  n.setRect(eng::RectTransform::centered(pos, size));
  return n;
}

eng::TextLabel& textNode(eng::Node& parent, const std::string& name, eng::Vec2 pos) {
  eng::Node& n = uiNode(parent, name, pos, {300, 40});
  return n.addComponent<eng::TextLabel>();
}

eng::Node& dialog(eng::Node& parent, const std::string& name) {
  eng::Node& n = uiNode(parent, name, {0, 0}, {500, 300});
  n.addComponent<eng::ImageWidget>().image = tinyImage(name);
  n.setActive(false);
  return n;
}

// A checker template: face, count label (child 0), highlighter (child 1), press -> ClickChecker.
eng::Prefab checkerPrefab(const std::string& name, const std::string& tag) {
  // The strings are captured by value because the factory runs after checkerPrefab() has returned;
  // every call makes a separate node.
  return [name, tag] {
    auto n = std::make_unique<eng::Node>(name);
    n->tag = tag;
    n->setRect(eng::RectTransform::centered({0, 0}, {52, 52}));
    n->addComponent<eng::ImageWidget>().image = tinyImage(name + "_face");
    auto& c = n->addComponent<bg::Checker>();
    n->addComponent<eng::Button>().onClick = [&c] { c.ClickChecker(); };
    // Must be created before the highlighter: setPosition() and label() find the count text
    // through child(0).
    eng::Node& count = n->createChild("Count");
    count.setRect(eng::RectTransform::centered({0, 0}, {52, 52}));
    count.addComponent<eng::TextLabel>().raycastTarget = false;
    eng::Node& hl = n->createChild("Highlighter");
    hl.setRect(eng::RectTransform::centered({0, 0}, {60, 60}));
    auto& hlImg = hl.addComponent<eng::ImageWidget>();
    hlImg.image = tinyImage("highlighter", 60);
    hlImg.raycastTarget = false;
    auto& pulse = hl.addComponent<eng::Animation>();
    pulse.loop = true;
    pulse.length = 1.0f;
    pulse.tracks.push_back([](eng::Node& node, float t) {
      // Rises and falls as a triangle: 1.0 at t = 0, 1.05 at 0.5, back to 1.0 at 1, so the loop
      // repeats without a jump.
      const float s = 1.0f + 0.1f * (t < 0.5f ? t : 1.0f - t);
      node.setLocalScale({s, s, 1});
    });
    return n;
  };
}

bool isTopRow(int id) { return id < 12; }

}  // namespace

// Five checkers of 52 exactly fill the 260 high point: k = 0 gives y = 104, k = 4 gives -104, and
// half a checker beyond each reaches the edge at 130. The bottom row uses the same values with the
// sign turned.
eng::Vec3 TestBoard::pointSlot(int id, int k) {
  const float y = 104.0f - 52.0f * static_cast<float>(k);
  return {0, isTopRow(id) ? y : -y, 0};
}
// Steps of 26, half a checker, make tray checkers overlap: k = 0 gives -104 and k = 4 gives 0.
eng::Vec3 TestBoard::traySlot(int k) { return {0, -104.0f + 26.0f * static_cast<float>(k), 0}; }
eng::Vec3 TestBoard::barSlot(int k) { return {7, -30.0f - 52.0f * static_cast<float>(k), 0}; }

// The statics are reset before the mode is written, and the mode is written before the scene
// loads, so the scene starts in the requested mode.
TestBoard::TestBoard(BoardOptions options) : options_(options) {
  bg::resetAllStatics();
  App::gamePlayMode = options.mode;
  eng::SceneTable table;
  for (int i = 0; i < 3; ++i) table.push_back({"Empty" + std::to_string(i), [](eng::Scene&) {}});
  table.push_back({"GamePlay", [this](eng::Scene& s) { build(s); }});
  h.engine->setScenes(std::move(table));
  h.engine->loadScene(3);
  h.step();  // starts: opening layout, opening roll opened
  // Comes after the step because the scene's start has to schedule the roll before it can be
  // cancelled; dice is also null until build() has run.
  if (!options_.autoRoll) dice->cancelInvoke("RollThe_Dice");
}

// The engine goes first: its scene table holds a lambda that refers to this object, and whatever
// the teardown does to the statics is then cleared by the reset.
TestBoard::~TestBoard() {
  h.engine.reset();
  bg::resetAllStatics();
}

void TestBoard::build(eng::Scene& scene) {
  // A reloaded scene starts with its opening undecided, so begin() has to settle it again.
  openingDone_ = false;
  eng::Node& root = scene.root();

  eng::Node& bg = root.createChild("GamePlayBg");
  background = &bg;
  bg.addComponent<eng::SpriteRenderer>().sprite = tinyImage("background");

  eng::Node& cv = root.createChild("Canvas");
  canvas = &cv;
  cv.setRect(eng::RectTransform::stretch());
  cv.addComponent<eng::Canvas>();
  cv.addComponent<eng::CanvasScaler>().referenceResolution = {1280, 720};

  eng::Node& board = uiNode(cv, "Board", {-60, 0}, {1000, 680});
  boardNode = &board;
  board.addComponent<eng::ImageWidget>().image = tinyImage("board", 680);

  // Component nodes first, so that every field below can point at them.
  eng::Node& pipeNode = cv.createChild("PipeController");
  eng::Node& ccNode = cv.createChild("CheckersController");
  eng::Node& gmNode = cv.createChild("GamePlayManager");
  eng::Node& uiCtl = cv.createChild("GamePlayUI");
  rules = &pipeNode.addComponent<bg::Pipe_PointsController>();
  checkers = &ccNode.addComponent<bg::CheckerController>();
  gm = &gmNode.addComponent<bg::GamePlayManager_Backgammon>();
  screenNode = &uiCtl;

  // Trays are made by the same helper as points, so highlighted() and move() can treat both as
  // Point_Pipes.
  auto makePoint = [&](const std::string& name, const std::string& tag, eng::Vec2 pos) -> eng::Node& {
    eng::Node& p = uiNode(board, name, pos, {60, 260});
    p.tag = tag;
    auto& img = p.addComponent<eng::ImageWidget>();
    img.image = tinyImage(name + "_highlight", 60);
    img.setEnabled(false);
    auto& flash = p.addComponent<eng::Animation>();
    flash.loop = true;
    flash.length = 0.8f;
    // Pulses the brightness, never the alpha: with legal moves hidden the highlight's alpha
    // is 0 and the flashing must not bring it back (nor the scale, which the point's
    // checkers would inherit).
    flash.tracks.push_back([](eng::Node& node, float t) {
      if (auto* i = node.getComponent<eng::ImageWidget>()) {
        const float v = t < 0.4f ? 1.0f : 0.6f;
        i->color = {v, v, v, i->color.a};
      }
    });
    flash.setEnabled(false);
    auto& pp = p.addComponent<bg::Point_Pipes>();
    pp.checkerControllerObj = &ccNode;
    pp.pipeController = &pipeNode;
    pp.GamPlayerManagerObj = &gmNode;
    p.addComponent<eng::Button>().onClick = [&pp] { pp.Clicked_Points(); };
    return p;
  };

  // Points 0..11 along the top from right to left, 12..23 along the bottom from left to
  // right: side one travels 0 -> 23 and has its home board bottom right.
  for (int id = 0; id < 24; ++id) {
    // Columns count from the left: id 0 gives 11 and id 11 gives 0 on top, id 12 gives 0 and id 23
    // gives 11 below. Points 0 and 23 therefore face each other at the right.
    const int col = isTopRow(id) ? 11 - id : id - 12;
    // Columns are 72 apart, and those from 6 on shift another 60 to leave room for the bar: column
    // 5 lies at -80, column 6 at 52, column 11 at 412.
    const float x = -440.0f + 72.0f * static_cast<float>(col) + (col >= 6 ? 60.0f : 0.0f);
    const float y = isTopRow(id) ? 200.0f : -200.0f;
    eng::Node& p = makePoint("Point_" + std::to_string(id), "Point_Pipes", {x, y});
    points[id] = &p;
    auto& pp = *p.getComponent<bg::Point_Pipes>();
    for (int k = 0; k < 5; ++k) pp.checkerLocalPosArry.push_back(pointSlot(id, k));
  }
  tray1 = &makePoint("BearOff_Player1", "BEAROFF_1", {470, -200});
  tray2 = &makePoint("BearOff_Player2", "BEAROFF_2", {470, 200});
  for (eng::Node* t : {tray1, tray2})
    for (int k = 0; k < 5; ++k) t->getComponent<bg::Point_Pipes>()->checkerLocalPosArry.push_back(traySlot(k));

  auto makeBar = [&](const std::string& name, eng::Vec2 pos) -> eng::Node& {
    eng::Node& b = uiNode(board, name, pos, {60, 300});
    auto& slots = b.addComponent<bg::PosProvider>();
    for (int k = 0; k < 5; ++k) slots.ParentChiledPostion.push_back(barSlot(k));
    return b;
  };
  bar1 = &makeBar("Bar_Player1", {-10, 170});
  bar2 = &makeBar("Bar_Player2", {-10, -170});

  // Far outside the 1280x720 canvas, yet still below the canvas node, so allCheckers() goes on
  // finding parked checkers and setPosition() can bring them back.
  eng::Node& park = uiNode(cv, "Parking", {2000, 2000}, {10, 10});
  parking = &park;

  // Rule book.
  rules->all_Pipes.assign(points, points + 24);
  // Side one moves towards higher ids, so its home is 18..23; side two runs the other way and ends
  // in 0..5.
  for (int id = 18; id < 24; ++id) rules->homeBoardPipes_player1.push_back(points[id]);
  for (int id = 0; id < 6; ++id) rules->homeBoardPipes_player2.push_back(points[id]);
  rules->player1BearOffBoard = tray1;
  rules->player2BearOffBoard = tray2;
  rules->GamePlayManager_Backgammon_Script = gm;
  rules->PipeClick_Sound = clip("PipeClick");

  // Sounds.
  eng::Node& sounds = cv.createChild("MySounds");
  mySounds = &sounds;
  sounds.addComponent<eng::AudioSource>();

  // Dialogs.
  eng::Node& nm = dialog(cv, "NoMovesDialoge");
  noMoves = &nm;
  textNode(nm, "Text", {0, 0}).text = "No Moves";
  eng::Node& win = dialog(cv, "WiningDialoge");
  winDialog = &win;
  winMesg = &textNode(win, "WiningMesg", {0, 60});
  winText = &textNode(win, "WiningText", {0, 0});
  eng::Node& toss = dialog(cv, "PlayerTurnDb");
  tossDialog = &toss;
  {
    eng::Node& box = uiNode(toss, "Box", {0, 0}, {400, 200});
    uiNode(box, "Frame", {0, 0}, {400, 200}).addComponent<eng::ImageWidget>().image = tinyImage("toss");
    textNode(box, "Text", {0, 0});
  }
  menuDialog = &dialog(cv, "MenuDB");
  warnDialog = &dialog(cv, "ResetWarningDialoge");
  statsDialog = &dialog(cv, "StatisticsDialoge");

  // Turn indicators: image, child 0 the name, child 1 the "your turn" marker.
  auto turnShow = [&](const std::string& name, eng::Vec2 pos) -> eng::Node& {
    eng::Node& t = uiNode(cv, name, pos, {120, 60});
    t.addComponent<eng::ImageWidget>().image = tinyImage(name);
    textNode(t, "Name", {0, 0});
    uiNode(t, "Marker", {0, -40}, {20, 20}).addComponent<eng::ImageWidget>().image = tinyImage("marker");
    t.child(1)->setActive(false);
    return t;
  };
  turnShow1 = &turnShow("Player1TurnShow", {-580, -300});
  turnShow2 = &turnShow("Player2TurnShow", {-580, 300});

  // Dice, roll animation and roll button.
  eng::Node& diceParent = uiNode(cv, "DiceParent_Controller", {200, 0}, {200, 60});
  diceNode = &diceParent;
  dice = &diceParent.addComponent<bg::RollTheDice_Controller>();
  for (int i = 0; i < 4; ++i) {
    eng::Node& die = diceParent.createChild("Dice_" + std::to_string(i + 1));
    die.setLocalPosition({-90.0f + 60.0f * static_cast<float>(i), 0, 0});
    die.addComponent<eng::SpriteRenderer>();
    die.addComponent<bg::DiceID>();
    if (i >= 2) die.setActive(false);
  }
  for (int v = 1; v <= 6; ++v) dice->allDiceNumbers.push_back(tinyImage("die" + std::to_string(v), 48));
  auto& roll = diceParent.addComponent<eng::Animation>();
  roll.length = 0.5f;
  roll.tracks.push_back([](eng::Node& node, float t) { node.setLocalRotation(720.0f * t); });
  roll.setEnabled(false);
  diceParent.addComponent<eng::AudioSource>().clip = clip("DiceRoll");
  eng::Node& rb = uiNode(cv, "RollButton", {300, -300}, {160, 60});
  rollButton = &rb;
  rb.addComponent<eng::ImageWidget>().image = tinyImage("roll");
  {
    // Copies the pointer instead of capturing this, so the button keeps calling the dice of its
    // own scene even when a reload refills the fields.
    auto* d = dice;
    rb.addComponent<eng::Button>().onClick = [d] { d->RollThe_Dice(); };
  }
  rb.setActive(false);
  dice->GP_ManagerObj = &gmNode;
  dice->rollDiceBtn = &rb;

  // Checker controller.
  checkers->PipeController = &pipeNode;
  checkers->gameManager = &gmNode;
  checkers->noMovesDialogeBox = &nm;
  checkers->bearofPlayer1 = tray1;
  checkers->bearoffPlayer2 = tray2;
  checkers->KillChecker_Sound = clip("KillChecker");
  checkers->CheckerClickSound = clip("CheckerClick");
  checkers->DialoOpenSound = clip("DialogOpen");
  checkers->checkerMovmentSound = clip("CheckerMove");
  for (int i = 0; i < 15; ++i) {
    checkers->PLAYER1_IN_GAME_CHECKERS.push_back(checkerPrefab("Checker1_" + std::to_string(i), "PLAYER_1"));
    checkers->PLAYER2_IN_GAME_CHECKERS.push_back(checkerPrefab("Checker2_" + std::to_string(i), "PLAYER_2"));
  }

  // Turn manager.
  gm->checkerController_obMnager = &ccNode;
  gm->PointsController_ObjManager = &pipeNode;
  gm->DiceRollObject = &diceParent;
  gm->Gamplay_UIObj = &uiCtl;
  gm->Player1TurnShow_Obj = turnShow1;
  gm->Player2TurnShow_Obj = turnShow2;
  gm->WiningDialoge = &win;
  gm->WiningText = winText;
  gm->WiningMesg = winMesg;

  // In-game screen.
  standIn = nullptr;
  // standIn is cleared first because after a reload it would otherwise still point into the
  // previous scene when the options build the screen.
  if (options_.screen) {
    options_.screen(*this, uiCtl);
  } else {
    standIn = &uiCtl.addComponent<StandInScreen>();
    for (int i = 0; i < 4; ++i) standIn->faces.push_back(tinyImage("checker_face" + std::to_string(i)));
  }
}

// --- positions ---

std::vector<eng::Node*> TestBoard::allCheckers() const {
  std::vector<eng::Node*> out;
  // Walks the tree under the canvas with its own stack, so checkers are found wherever they hang:
  // on points, trays, bars, the parking node or the board itself.
  std::vector<eng::Node*> stack{canvas};
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
    if (n->getComponent<bg::Checker>()) out.push_back(n);
    // Pushed last to first, so the first child is popped first and the result follows scene order.
    for (std::size_t i = n->childCount(); i-- > 0;) stack.push_back(n->child(i));
  }
  return out;
}

// Parks all checkers first, then takes them from one pool per side as the tokens ask, so nothing
// of the previous layout stays on the board. Empty text leaves the board bare. A bad token throws
// midway, after the earlier tokens have been applied.
void TestBoard::setPosition(const std::string& text) {
  std::vector<eng::Node*> pool[2];
  for (eng::Node* n : allCheckers()) {
    bg::Checker* c = checker(n);
    c->flag_CanMove_Checkers = false;
    c->IsKilledCheckerFound = false;
    c->Flage_isBearOff = false;
    c->MoveTimer = 0;
    c->OffLight_Deactivate_Checker();
    n->setParent(parking, false);
    n->setLocalPosition({0, 0, 0});
    n->setLocalScale({0.9f, 0.9f, 0.9f});
    if (auto* l = n->child(0)->getComponent<eng::TextLabel>()) l->text.clear();
    pool[bg::IsSideOne(*n) ? 0 : 1].push_back(n);
  }
  // These lists hold pointers to checkers that are now parked; entries left in them would still
  // count as being on the bar.
  checkers->KILLEDCHECKER_OFPLAYER1.clear();
  checkers->KILLEDCHECKER_OFPLAYER2.clear();
  std::size_t used[2]{0, 0};

  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    // The colon must be the second character. This also rejects a token without one, since npos is
    // not 1, and guarantees that token[0] exists.
    const auto colon = token.find(':');
    if (colon != 1 || (token[0] != '1' && token[0] != '2')) throw std::invalid_argument("bad token " + token);
    const int side = token[0] - '1';
    std::string where = token.substr(2);
    int n = 1;
    // Splits off the repeat count: "0x2" becomes n = 2 and where = "0". Neither "bar" nor "off"
    // contains an x, and without one n stays 1.
    if (const auto x = where.find('x'); x != std::string::npos) {
      n = std::stoi(where.substr(x + 1));
      where = where.substr(0, x);
    }
    for (int i = 0; i < n; ++i) {
      if (used[side] >= pool[side].size()) throw std::invalid_argument("more than 15 checkers for a side");
      eng::Node* c = pool[side][used[side]++];
      if (where == "bar") {
        eng::Node* bar = side == 0 ? bar1 : bar2;
        c->setParent(bar, false);
        bar->getComponent<bg::PosProvider>()->UpdateBarChildPostion();
        (side == 0 ? checkers->KILLEDCHECKER_OFPLAYER1 : checkers->KILLEDCHECKER_OFPLAYER2).push_back(c);
      } else {
        eng::Node* target = where == "off" ? (side == 0 ? tray1 : tray2) : points[std::stoi(where)];
        c->setParent(target, false);
        c->setLocalPosition(target->getComponent<bg::Point_Pipes>()->GetDestinationPositionForComingChecker_OnPipe());
      }
    }
  }
}

void TestBoard::begin(PlayerTurn side, const std::string& position, std::vector<int> diceValues) {
  if (!openingDone_) {
    // Decide the opening on an empty board, so that nothing is marked and the computer does
    // not start a move of its own; then drop the no-move message that search schedules.
    setPosition("");
    // Die one belongs to side one and the higher die wins, so {2, 1} gives side one the turn and
    // {1, 2} the other side.
    gm->afterDiceRolled(side == PlayerTurn::PLAYER_1 ? std::vector<int>{2, 1} : std::vector<int>{1, 2});
    checkers->cancelInvoke("NoMoveDialogeTrue");
    openingDone_ = true;
  }
  // Also thrown when PLAYER_2 is named in AI mode, where the second side's turn is AI.
  if (gm->GetCurrentPlayerTurn() != side) throw std::logic_error("the opening gave the turn to the other side");
  setPosition(position);
  // What the end of a roll leaves on screen: the button hidden, one die per value.
  rollButton->setActive(false);
  // With {6, 3} the first two dice show 6 and 3 and the others are hidden; a double has to be
  // passed as four values to show four dice.
  for (std::size_t i = 0; i < 4; ++i) {
    eng::Node* die = diceNode->child(i);
    die->setActive(i < diceValues.size());
    if (i < diceValues.size()) die->getComponent<bg::DiceID>()->diceIDValue = diceValues[i];
  }
  // Has to come last: it marks the checkers that can move, and a later setPosition() would switch
  // those marks off again.
  gm->afterDiceRolled(diceValues);
}

// --- queries ---

bg::Point_Pipes* TestBoard::point(int id) const { return points[id]->getComponent<bg::Point_Pipes>(); }
bg::Point_Pipes* TestBoard::trayOf(bool sideOne) const {
  return (sideOne ? tray1 : tray2)->getComponent<bg::Point_Pipes>();
}
// The child count serves as the stack height. A checker in flight hangs on the board node and is
// not counted.
int TestBoard::count(int id) const { return static_cast<int>(points[id]->childCount()); }
eng::Node* TestBoard::top(int id) const {
  const std::size_t n = points[id]->childCount();
  return n ? points[id]->child(n - 1) : nullptr;
}

std::vector<eng::Node*> TestBoard::marked() const {
  std::vector<eng::Node*> out;
  for (eng::Node* n : allCheckers())
    if (checker(n)->isCheckerActivate) out.push_back(n);
  return out;
}

std::vector<eng::Node*> TestBoard::highlighted() const {
  std::vector<eng::Node*> out;
  for (eng::Node* p : points)
    if (p->getComponent<bg::Point_Pipes>()->isPointActivate) out.push_back(p);
  for (eng::Node* t : {tray1, tray2})
    if (t->getComponent<bg::Point_Pipes>()->isPointActivate) out.push_back(t);
  return out;
}

bool TestBoard::anyFlying() const {
  for (eng::Node* n : allCheckers())
    if (checker(n)->isFlying()) return true;
  return false;
}

std::vector<std::string> TestBoard::sounds() const {
  std::vector<std::string> out;
  for (const auto& p : h.audio.plays) out.push_back(p.clip);
  return out;
}

std::string TestBoard::label(eng::Node* c) const {
  auto* l = c->child(0)->getComponent<eng::TextLabel>();
  return l ? l->text : std::string{};
}

// --- actions ---

void TestBoard::settle(float maxSeconds) {
  // The limit is engine time, not wall clock. Reaching it just returns, so a test that needs the
  // checkers at rest can check anyFlying() afterwards.
  const double end = h.engine->time() + maxSeconds;
  // One frame is stepped in any case, so a flight that begins only in the next update is not
  // missed by the loop.
  h.step();
  while (anyFlying() && h.engine->time() < end) h.step();
}

// Calls the handlers directly, without hit testing, and steps no frames. The checker comes first
// because its click is what lights up the points it may go to.
void TestBoard::move(eng::Node* c, eng::Node* destination) {
  checker(c)->ClickChecker();
  destination->getComponent<bg::Point_Pipes>()->Clicked_Points();
}

}  // namespace bgtest
