// The game scene fitted to the window shapes of the ratio table and to two it does not list:
// on every one the controls stay inside the window, none covers another or the board, the board
// keeps clear of the banner strip (the bottom eighth), the toss dialog leaves the dice in view,
// and every button label fits its box, measured with the real font.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/dice_panel.h"
#include "content/records_panel.h"
#include "content/review_panel.h"
#include "content/scenes.h"
#include "content/ui_builder.h"
#include "game/app_controller_back_gammon.h"
#include "game/game_review.h"
#include "game/statics.h"
#include "game/tutor.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "support/harness.h"
#include "ui/camera_multi_resolution.h"

namespace {

using App = bg::AppController_BackGammon;
using eng::Rect;

struct SizeCase {
  const char* name;
  int w, h;
};

struct FittedGame {
  testing_support::Harness h;
  int w, hgt;
  FittedGame(int width, int height) : w(width), hgt(height) {
    bg::resetAllStatics();
    App::gamePlayMode = App::PlayMode::MULTI_PLAYER;  // the roll button shows from the start
    h.renderer.setSize(w, hgt);
    h.screen.setSize(w, hgt);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
  }
  ~FittedGame() { bg::resetAllStatics(); }

  eng::Node& node(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
  // On-screen rectangle of a node's rectangle shrunk by `inset` units on every side (the soft
  // shadow that the images carry around what they show).
  static Rect onScreen(const eng::Node& n, float inset = 0) {
    Rect r = n.localRect();
    r = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    return eng::screenBounds(n, r, eng::canvasOf(n));
  }
  bool inWindow(const Rect& r) const { return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= hgt + 0.5f; }
};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool contains(const Rect& outer, const Rect& inner, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}
std::string str(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

// The longest texts the review, the records and the tutor write: a double of four hits
// entering from the bar, played and best, and the longest name the autoplay writes.
bg::GameReview::Move longestMove() {
  bg::GameReview::Move m;
  m.turn = 98;
  m.die1 = m.die2 = 6;
  m.played = {{25, 19, true}, {19, 13, true}, {13, 7, true}, {7, 1, true}};
  m.best = {{m.played, 0.999, 0}};
  m.playedChance = 0.888;
  m.equityLost = 1.888;
  m.mark = bg::GameReview::Mark::VeryBad;
  return m;
}
const std::string kLongName = "Intermediate_2";

class WindowShape : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowShape, ControlsStayInsideApartAndClearOfTheBoardAndTheBannerStrip) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  const Rect frame = FittedGame::onScreen(g.node("Board"), content::kBoardShadowMargin);
  EXPECT_TRUE(g.inWindow(frame)) << "board " << str(frame);
  EXPECT_LE(frame.y + frame.h, c.h * 7.0f / 8.0f + 0.5f) << "the board reaches into the banner strip";

  const Rect top = FittedGame::onScreen(g.node("TopPanel"));
  const Rect menu = FittedGame::onScreen(g.node("MenuButton"), content::kButtonShadowMargin);
  eng::Node& rollNode = g.node("RollButton");
  ASSERT_TRUE(rollNode.activeInHierarchy());
  const Rect roll = FittedGame::onScreen(rollNode, content::kButtonShadowMargin);
  for (auto [name, r] : {std::pair{"top panel", top}, {"menu button", menu}, {"roll button", roll}}) {
    EXPECT_TRUE(g.inWindow(r)) << name << " " << str(r);
    EXPECT_LE(r.y + r.h, c.h * 7.0f / 8.0f + 0.5f) << name << " is in the banner strip";
  }
  EXPECT_FALSE(overlap(top, frame)) << "top panel " << str(top) << " on the board " << str(frame);
  EXPECT_FALSE(overlap(menu, frame)) << "menu button " << str(menu) << " on the board " << str(frame);
  EXPECT_FALSE(overlap(top, menu));
  EXPECT_FALSE(overlap(roll, top));
  EXPECT_FALSE(overlap(roll, menu));
  // The roll button sits in the right half of the board, or beside the board altogether.
  const Rect field = FittedGame::onScreen(g.node("Board"), content::kBoardShadowMargin + 18);
  EXPECT_TRUE(contains(field, roll) || !overlap(roll, frame)) << "roll button " << str(roll) << " half on the board";
  // The hint button and the line of the last turn beside and under the plates: inside the
  // window, clear of the board, the menu and the roll button.
  const Rect hint = FittedGame::onScreen(g.node("HintButton"), content::kButtonShadowMargin);
  const Rect line = FittedGame::onScreen(g.node("LastTurn"));
  for (auto [name, r] : {std::pair{"hint button", hint}, {"last turn line", line}}) {
    EXPECT_TRUE(g.inWindow(r)) << name << " " << str(r);
    EXPECT_FALSE(overlap(r, frame)) << name << " " << str(r) << " on the board " << str(frame);
    EXPECT_FALSE(overlap(r, menu)) << name << " " << str(r) << " on the menu button";
    EXPECT_FALSE(overlap(r, roll)) << name << " " << str(r) << " on the roll button";
  }
  EXPECT_FALSE(overlap(hint, line));
  // The two plates inside the top panel, apart.
  const Rect p1 = FittedGame::onScreen(g.node("Player1TurnShow"), content::kButtonShadowMargin);
  const Rect p2 = FittedGame::onScreen(g.node("Player2TurnShow"), content::kButtonShadowMargin);
  EXPECT_TRUE(contains(top, p1) && contains(top, p2));
  EXPECT_FALSE(overlap(p1, p2));
}

TEST_P(WindowShape, TheTossDialogLeavesTheDiceInView) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  eng::Node& toss = g.node("PlayerTurnDb");
  toss.setActive(true);
  g.h.step(30);  // past the pop-in
  const Rect panel = FittedGame::onScreen(*toss.child(0), content::kPanelShadowMargin);
  EXPECT_TRUE(g.inWindow(panel)) << "toss panel " << str(panel);
  eng::Node& dice = g.node("DiceParent_Controller");
  const eng::Canvas* cv = eng::canvasOf(dice);
  for (std::size_t i = 0; i < 2; ++i) {
    const eng::Vec2 centre = cv->toScreen(dice.child(i)->localToWorld().apply({0, 0}));
    const float half = content::kDieCubeSize / 2 * cv->scaleFactor();
    const Rect die{centre.x - half, centre.y - half, 2 * half, 2 * half};
    EXPECT_FALSE(overlap(panel, die)) << "die " << i << " " << str(die) << " under the toss panel " << str(panel);
  }
}

// Every dialog's panel and the in-game menu show whole, above the banner strip.
TEST_P(WindowShape, EveryDialogShowsWhole) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  for (const char* name : {"PlayerTurnDb", "NoMovesDialoge", "WiningDialoge", "StatisticsDialoge",
                           "ResetPlayerPrefabWarningDialoge", "MenuDB", "DiceDialoge", "ReviewDialoge",
                           "RecordsDialoge", "TutorDialoge"}) {
    eng::Node& d = g.node(name);
    d.setActive(true);
    g.h.step(30);  // past the pop-in
    const Rect panel = FittedGame::onScreen(*d.child(0), content::kPanelShadowMargin);
    EXPECT_TRUE(g.inWindow(panel)) << name << " " << str(panel);
    EXPECT_LE(panel.y + panel.h, c.h * 7.0f / 8.0f + 0.5f) << name << " reaches into the banner strip";
    d.setActive(false);
  }
}

// Every label of a button, plate or menu item, in its longest wording, fits inside its box,
// and the box inside the button's face.
TEST_P(WindowShape, EveryButtonLabelFitsItsBox) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  std::unique_ptr<eng::SdlRenderer> fonts = eng::SdlRenderer::offscreen(64, 64);
  if (!fonts) GTEST_SKIP() << "no off-screen renderer";
  struct Labelled {
    const char* node;
    std::vector<std::string> texts;  // empty: the text it shows
    float inset;
  };
  const float bm = content::kButtonShadowMargin;
  const std::vector<Labelled> all{
      {"RollButton", {}, bm},         {"OkButton", {}, bm},          {"ReplayButton", {}, bm},
      {"ModeSelectionButton", {}, bm}, {"ResetButton", {}, bm},      {"CloseButton", {}, bm},
      {"YesButton", {}, bm},          {"NoButton", {}, bm},          {"StatisticsItem", {}, bm},
      {"SoundItem", {"Sound: On", "Sound: Off"}, bm}, {"ModeSelectionItem", {}, bm}, {"QuitItem", {}, bm},
      {"DiceItem", {}, bm}, {"RecordsItem", {}, bm}, {"DiceCloseButton", {}, bm}, {"ReviewCloseButton", {}, bm},
      {"Player1TurnShow", {"Me", "P1"}, bm}, {"Player2TurnShow", {"CPU", "P2"}, bm}, {"HintButton", {}, bm}};
  for (const Labelled& l : all) {
    eng::Node& button = g.node(l.node);
    eng::Node* labelNode = button.find("Label");
    if (!labelNode) labelNode = button.find("Name");
    ASSERT_NE(labelNode, nullptr) << l.node;
    auto* label = labelNode->getComponent<eng::TextLabel>();
    const eng::Canvas* cv = eng::canvasOf(*labelNode);
    const float k = cv->scaleFactor() * labelNode->localToWorld().scale().y;
    const Rect box = FittedGame::onScreen(*labelNode);
    const Rect face = FittedGame::onScreen(button, l.inset);
    EXPECT_TRUE(contains(face, box)) << l.node << ": label box " << str(box) << " outside its face " << str(face);
    std::vector<std::string> texts = l.texts;
    if (texts.empty()) texts.push_back(label->text);
    for (const std::string& t : texts) {
      const eng::Vec2 size = fonts->measureText(t, {label->fontSize * k, label->bold, label->align});
      EXPECT_LE(size.x, box.w + 0.5f) << l.node << ": \"" << t << "\" is " << size.x << " px in a box of " << box.w;
      EXPECT_LE(size.y, box.h + 0.5f) << l.node << ": \"" << t << "\" is " << size.y << " px tall in " << box.h;
    }
  }
}

// Every other label of the screen (dialog titles and texts, the statistics table, the names)
// fits its box too, with the texts the game writes into them later in their longest forms.
TEST_P(WindowShape, EveryLabelOfTheScreenFitsItsBox) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  std::unique_ptr<eng::SdlRenderer> fonts = eng::SdlRenderer::offscreen(64, 64);
  if (!fonts) GTEST_SKIP() << "no off-screen renderer";
  std::map<std::string, std::vector<std::string>> later{
      {"Winner", {"PLAYER_1 Win Toss ", "PLAYER_2 Win Toss ", "AI Win Toss "}},
      {"WiningMesg", {"Congratulation", "Game Over"}},
      {"WiningText", {"Player 1 Win.!", "Player 2 Win.!", "You Win.!", "You Lost.!"}},
      {"Name", {"Me", "CPU", "P1", "P2"}},
      {"Pips", {"167", "375"}},
      {"LastTurnText", {"CPU: no move", "Me: 24/18 13/11*", "CPU: bar/3* bar/3* 3/9* 3/9*", "P2: 19/off 19/off 19/off 19/off"}},
      {"Row1Name", {"CPU", "P1"}},
      {"Row2Name", {"Me", "P2"}}};
  const bg::GameReview::Move worst = longestMove();
  bg::GameReview::Side side;
  side.unforced = side.veryBad = side.bad = side.doubtful = 199;
  side.equityLost = 199;
  const auto position = content::ReviewPanel::PositionText(kLongName, worst);
  content::RecordsPanel::Entry entry;
  entry.file = "20271231-235959-12.mat";
  entry.number = 199;
  entry.players = {kLongName, kLongName};
  entry.game.winner = 1;
  later["TutorText"] = {bg::Tutor::Text(worst)};
  for (std::size_t i = 0; i < position.size(); ++i) later["ReviewPositionLine" + std::to_string(i)] = {position[i]};
  for (std::size_t i = 0; i < content::ReviewPanel::kLines; ++i)
    later["ReviewLine" + std::to_string(i)] = {kLongName + " " + content::ReviewPanel::MoveText(worst)};
  for (const char* n : {"ReviewSide0", "ReviewSide1"}) later[n] = {content::ReviewPanel::SummaryText(kLongName, side)};
  for (std::size_t i = 0; i < content::RecordsPanel::kRows; ++i)
    later["RecordsLine" + std::to_string(i)] = {content::RecordsPanel::RowText(entry)};
  later["ReviewPressHint"] = {"Press a move to see its position."};
  int checked = 0;
  std::vector<eng::Node*> stack{&g.node("Canvas")};
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
    for (std::size_t i = 0; i < n->childCount(); ++i) stack.push_back(n->child(i));
    auto* label = n->getComponent<eng::TextLabel>();
    if (!label) continue;
    std::vector<std::string> texts{label->text};
    if (auto it = later.find(n->name); it != later.end()) texts = it->second;
    if (n->name.rfind("Cell", 0) == 0) texts = {"9999"};  // counters of a long-played game
    if (n->name.rfind("DiceCell", 0) == 0)
      texts = n->name.back() >= '7' ? std::vector<std::string>{"1234.56, 0.000"} : std::vector<std::string>{"99999"};
    if (n->name.rfind("DiceScope", 0) == 0)
      texts = {"Since the game was started (9999 games)", content::DicePanel::ReadingText("All recorded games", 99999)};
    if (n->name == "DiceSeed") texts = {"Seed of this game: 18446744073709551615", "Seed of this game: none given (--seed N repeats a game)"};
    const float scale = eng::canvasOf(*n)->scaleFactor();
    const eng::Vec2 nodeScale = n->localToWorld().scale();
    const Rect box = FittedGame::onScreen(*n);
    const std::string shown = label->text;
    for (const std::string& t : texts) {
      if (t.empty()) continue;
      // As drawn: wrapped to the box where the label wraps, smaller where it shrinks to fit.
      label->text = t;
      const eng::TextStyle style = label->fittedStyle(*fonts, scale, nodeScale);
      const eng::Vec2 size = fonts->measureText(t, style);
      EXPECT_LE(size.x, box.w + 0.5f) << n->parent()->name << "/" << n->name << ": \"" << t << "\" is " << size.x
                                       << " px in a box of " << box.w;
      EXPECT_LE(size.y, box.h + 0.5f) << n->parent()->name << "/" << n->name << ": \"" << t << "\" is " << size.y
                                       << " px tall in " << box.h;
      // A line drawn smaller to fit stays near the size of its kind: the box is not far too small.
      EXPECT_GE(style.pixelSize, 0.8f * label->styleAt(scale, nodeScale).pixelSize - 1)
          << n->parent()->name << "/" << n->name << ": \"" << t << "\" shrinks to " << style.pixelSize << " px";
      ++checked;
    }
    label->text = shown;
  }
  EXPECT_GT(checked, 30) << "the walk missed the dialogs";
}

// The review opens over the result dialog and over the records: it covers them whole, on the
// same centre, not offset so that a strip of the one under it shows.
TEST_P(WindowShape, TheReviewCoversTheResultAndTheRecordsItOpensOver) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  auto panelOf = [&](const char* name) {
    eng::Node& d = g.node(name);
    d.setActive(true);
    g.h.step(30);  // past the pop-in
    return FittedGame::onScreen(*d.child(0), content::kPanelShadowMargin);
  };
  const Rect review = panelOf("ReviewDialoge");
  for (const char* under : {"WiningDialoge", "RecordsDialoge"}) {
    const Rect r = panelOf(under);
    const float dx = (review.x + review.w / 2) - (r.x + r.w / 2), dy = (review.y + review.h / 2) - (r.y + r.h / 2);
    EXPECT_TRUE(contains(review, r, 1) && std::abs(dx) <= 1 && std::abs(dy) <= 1)
        << "review " << str(review) << " over " << under << " " << str(r);
  }
}

// Inside the review's panel the parts of the list (the sides' lines, the chart's title and the
// word on presses, the chart, the moves) and of a position (the small board, its lines, Back)
// keep apart from each other and from Close; so do the records' rows, page line and buttons.
TEST_P(WindowShape, TheReviewAndTheRecordsKeepTheirPartsApartInsideTheirPanels) {
  const SizeCase& c = GetParam();
  FittedGame g(c.w, c.h);
  const float bm = content::kButtonShadowMargin;
  struct Part {
    std::string name;
    float inset;
  };
  auto check = [&](const char* dialog, const std::vector<Part>& parts) {
    eng::Node& d = g.node(dialog);
    d.setActive(true);
    g.h.step(30);
    const Rect panel = FittedGame::onScreen(*d.child(0), content::kPanelShadowMargin);
    std::vector<Rect> rects;
    for (const Part& p : parts) {
      const Rect r = FittedGame::onScreen(g.node(p.name), p.inset);
      EXPECT_TRUE(contains(panel, r)) << dialog << ": " << p.name << " " << str(r) << " outside " << str(panel);
      for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_FALSE(overlap(rects[i], r)) << dialog << ": " << p.name << " " << str(r) << " on " << parts[i].name
                                           << " " << str(rects[i]);
      rects.push_back(r);
    }
    d.setActive(false);
  };
  std::vector<Part> list{{"ReviewSide0", 0},     {"ReviewSide1", 0}, {"ReviewChartTitle", 0},
                         {"ReviewPressHint", 0}, {"ReviewChart", 0}, {"ReviewCloseButton", bm}};
  for (std::size_t i = 0; i < content::ReviewPanel::kLines; ++i) list.push_back({"ReviewMove" + std::to_string(i), 0});
  check("ReviewDialoge", list);
  g.node("ReviewList").setActive(false);
  g.node("ReviewPosition").setActive(true);
  std::vector<Part> position{{"ReviewBoard", content::kBoardShadowMargin}, {"ReviewBackButton", bm},
                             {"ReviewCloseButton", bm}};
  for (std::size_t i = 0; i < 4; ++i) position.push_back({"ReviewPositionLine" + std::to_string(i), 0});
  check("ReviewDialoge", position);
  std::vector<Part> records{{"RecordsLaterButton", bm},  {"RecordsEarlierButton", bm}, {"RecordsPage", 0},
                            {"RecordsFolderButton", bm}, {"RecordsCloseButton", bm}};
  for (std::size_t i = 0; i < content::RecordsPanel::kRows; ++i) records.push_back({"RecordsRow" + std::to_string(i), 0});
  check("RecordsDialoge", records);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowShape,
    ::testing::Values(SizeCase{"FourByThree1024x768", 1024, 768}, SizeCase{"SixteenByTen1280x800", 1280, 800},
                      SizeCase{"SixteenByNine1280x720", 1280, 720}, SizeCase{"SixteenByNine1920x1080", 1920, 1080},
                      SizeCase{"EighteenByNine2160x1080", 2160, 1080}, SizeCase{"NineteenByNine2280x1080", 2280, 1080},
                      SizeCase{"NineteenAndAHalfByNine2340x1080", 2340, 1080},
                      SizeCase{"TwentyByNine2400x1080", 2400, 1080}, SizeCase{"Square800x800", 800, 800},
                      SizeCase{"UltraWide3440x1440", 3440, 1440}, SizeCase{"Phone2960x1440", 2960, 1440},
                      SizeCase{"Wvga800x480", 800, 480}),
    [](const auto& info) { return std::string(info.param.name); });

// A resized window is fitted again from the scene's own layout: going 19.5:9 -> 16:9 takes the
// roll button back onto the board.
TEST(GameSceneFit, AResizedWindowIsFittedAgain) {
  FittedGame g(2340, 1080);
  eng::Node& roll = g.node("RollButton");
  const Rect frame = FittedGame::onScreen(g.node("Board"), content::kBoardShadowMargin);
  EXPECT_FALSE(overlap(FittedGame::onScreen(roll, content::kButtonShadowMargin), frame)) << "beside the board at 19.5:9";
  g.h.renderer.setSize(1920, 1080);
  g.h.screen.setSize(1920, 1080);
  g.h.step();
  const Rect frame2 = FittedGame::onScreen(g.node("Board"), content::kBoardShadowMargin);
  EXPECT_TRUE(contains(frame2, FittedGame::onScreen(roll, content::kButtonShadowMargin))) << "on the board at 16:9";
  EXPECT_EQ(g.h.screen.sleepTimeout(), eng::SleepTimeout::NeverSleep);
}

}  // namespace
