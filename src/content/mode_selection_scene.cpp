#include "content/mode_selection_scene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/art/menu_art.h"
#include "content/menu_scene_parts.h"
#include "content/option_switch_page.h"
#include "content/page_slide_guard.h"
#include "content/survivors.h"
#include "content/ui_builder.h"
#include "content/way_forward.h"
#include "game/app_controller_back_gammon.h"
#include "game/kept_game.h"
#include "game/scene_index.h"
#include "platform/engine.h"
#include "platform/input/button.h"
#include "platform/input/focusable.h"
#include "platform/input/scroll_view.h"
#include "platform/render/graphics.h"
#include "ui/circle_tap_movement.h"
#include "ui/option_switches.h"
#include "ui/potrait_kro_screneko.h"
#include "ui/rotationray.h"
#include "ui/ui_controller_back_gammon.h"

namespace content {

namespace {

using App = bg::AppController_BackGammon;
using eng::Node;
using eng::Vec2;
using namespace menu_size;

constexpr Vec2 kViewport{900, 390};
constexpr float kPageWidth = kFirstPageX - kSecondPageX;  // one viewport: the pages lie side by side
const eng::Color kHint = eng::Color::rgb8(236, 214, 176);
// The options page's plates, two to a line under its heading: up to four lines at these
// heights, more spread evenly over a little more of the page and shrunk to fit.
constexpr std::array<float, 4> kOptionRowY{112, 34, -44, -122};
constexpr float kOptionColumnX = 215;
constexpr float kOptionLineStep = kOptionRowY[0] - kOptionRowY[1];

// Shows the Resume control while the chosen mode has a kept game that reads back whole; the
// folder is looked at again only when the mode changes.
class ResumeShown : public eng::Component {
 public:
  Node* control{nullptr};

 protected:
  void update(float) override {
    if (!control || (checked_ && mode_ == App::gamePlayMode)) return;
    checked_ = true;
    mode_ = App::gamePlayMode;
    control->setActive(bg::KeptGame::Load(mode_).has_value());
  }

 private:
  bool checked_{false};
  App::PlayMode mode_{App::PlayMode::AI};
};
constexpr float kManyLinesTop = 124, kManyLinesBottom = -150;

struct OptionPlace {
  Vec2 centre;
  float scale{1};
};

OptionPlace optionPlace(std::size_t index, std::size_t count) {
  const std::size_t lines = (count + 1) / 2, line = index / 2;
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  if (lines <= kOptionRowY.size()) return {{side * kOptionColumnX, kOptionRowY[line]}, 1};
  const float step = (kManyLinesTop - kManyLinesBottom) / static_cast<float>(lines - 1);
  const float scale = std::min(1.0f, step / kOptionLineStep);
  // Shrunk plates keep the gap between the two columns.
  const float x = kOptionColumnX - (1 - scale) * kOptionPlate.x / 2;
  return {{side * x, kManyLinesTop - step * static_cast<float>(line)}, scale};
}

// ai decides more than the click: it also picks the opponent's emblem, and which of the
// controller's card and ring pointers this card fills.
struct CardSpec {
  const char* name;
  const char* ring;
  const char* title;
  const char* hint;
  bool ai;
  float x;
};

}  // namespace

void buildModeSelectionScene(eng::Scene& scene) {
  MenuFrame f = buildMenuFrame(scene, MenuFitRule::LevelSelection);
  const MenuArt& art = *f.art;
  Node& canvas = *f.canvas;
  Node& root = scene.root();

  Node& uiNode = root.createChild("UIController");
  auto& ui = uiNode.addComponent<bg::UI_ControllerBackGammon>();
  ui.IsModScene = true;
  ui.ISModeSelection = true;
  ui.CurrentModAppearInScorll_SpriteCirle = art.dotCurrent;
  ui.CurrentModDisAppearInScorll_SpriteCirle = art.dotOther;
  ui.OnSprite = art.switchOn;
  ui.offSprite = art.switchOff;

  addImage(canvas, "TitleRibbon", art.ribbon, {0, 288});
  addShadowedLabel(canvas, "Title", "Choose your game", {0, 290}, {700, 60}, 40, palette::kCream);
  ButtonSpec back{art.round, art.roundPressed, "", 0, palette::kWhite, art.iconBack, {0, 0}};
  Node& backBtn = addButton(canvas, "BackButton", {0, 0}, back,
                            [u = &ui] { u->LoadMyScene(bg::SceneIndex::kMainMenuName); });
  anchorAt(backBtn, {0, 1}, {50, -50});

  // The scrolled pages: the viewport clips them, so the page out of view shows nothing and
  // takes no press.
  Node& view = canvas.createChild("ScrollView");
  view.setRect(eng::RectTransform::centered({0, 58}, kViewport));
  Node& scroll = view.createChild("ScrollContent");
  scroll.setRect(eng::RectTransform::centered({kFirstPageX, 0}, {kViewport.x + kPageWidth, kViewport.y}));
  view.addComponent<eng::Focusable>().enabled = false;  // dragged, not pressed: its pages' controls are the stops
  auto& scroller = view.addComponent<eng::ScrollView>();
  scroller.content = scroll.weak();
  scroller.horizontal = true;
  scroller.vertical = false;
  scroller.pages = {{kFirstPageX, 0}, {kSecondPageX, 0}};
  scroller.snapTime = 0.1f;
  ui.ScrollObj = &scroll;
  // Page i is centred in the viewport when the content's anchored x is that page's rest x.
  auto page = [&](const char* name, float restX) -> Node& {
    Node& p = scroll.createChild(name);
    p.setRect(eng::RectTransform::centered({-restX, 0}, kViewport));
    return p;
  };
  Node& modes = page("ModesPage", kFirstPageX);
  Node& options = page("OptionsPage", kSecondPageX);

  addLabel(modes, "Heading", "Game mode", {0, 172}, {600, 36}, text_size::kButton + 3, true, palette::kCream);
  const std::array<CardSpec, 2> cards{{
      {"VsAIBtn", "VSAICircleRotater", "Against the computer", "You play the light checkers", true, -160},
      {"VsPlayerBtn", "VSPlayerCircleRotater", "Two players", "Take turns on this device", false, 160},
  }};
  for (const CardSpec& c : cards) {
    ButtonSpec spec{art.card, nullptr, "", 0, palette::kWhite, nullptr, {0, 0}};
    Node& card = addButton(modes, c.name, {c.x, -14}, spec, [u = &ui, ai = c.ai] { u->ModeSelection(ai); });
    Node& ring = addImage(card, c.ring, art.ring, {0, 52});
    ring.addComponent<bg::rotationray>();
    // Emblem: the player's checker, and the opponent (a die for the computer, a checker for
    // the second person).
    Node& a = addImage(card, "EmblemA", art.checkerLight, {-24, 52});
    a.setLocalScale({1.35f, 1.35f, 1});
    Node& b = addImage(card, "EmblemB", c.ai ? art.die : art.checkerDark, {26, 52});
    b.setLocalScale({c.ai ? 1.15f : 1.35f, c.ai ? 1.15f : 1.35f, 1});
    addLabel(card, "Title", c.title, {0, -62}, {kModeCard.x - 36, 34}, text_size::kButton - 1, true, palette::kCream);
    addLabel(card, "Hint", c.hint, {0, -98}, {kModeCard.x - 36, 26}, text_size::kSmall, false, kHint);
    (c.ai ? ui.VsAIBtn : ui.VsPlayerBtn) = &card;
    (c.ai ? ui.VSAICircleRotater : ui.VSPlayerCircleRotater) = &ring;
  }

  addLabel(options, "Heading", "Options", {0, 172}, {600, 36}, text_size::kButton + 3, true, palette::kCream);
  // One plate per row of the options table, in its order; the page reads the stored ones back
  // and shows every switch's look when it is created.
  auto& switches = options.addComponent<OptionSwitchPage>();
  switches.onSprite = art.switchOn;
  switches.offSprite = art.switchOff;
  switches.controller = &ui;
  const std::vector<bg::OptionSwitch>& rows = bg::OptionSwitches::All();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bg::OptionSwitch& row = rows[i];
    const OptionPlace at = optionPlace(i, rows.size());
    Node& plate = addImage(options, std::string(row.key) + "Plate", art.optionPlate, at.centre);
    if (at.scale != 1) plate.setLocalScale({at.scale, at.scale, 1});
    eng::TextLabel& label = addLabel(plate, "Label", row.Label(), {-kOptionPlate.x / 2 + 18 + 135, 0}, {270, 60},
                                     text_size::kButton - 2, true, palette::kCream, eng::TextAlign::Left);
    ButtonSpec spec{art.switchOff, nullptr, "", 0, palette::kWhite, nullptr, {0, 0}};
    Node& sw = addButton(plate, row.key, {kOptionPlate.x / 2 - 62, 0}, spec, [p = &switches, i] { p->Press(i); });
    switches.entries.push_back({&row, sw.getComponent<eng::Button>(), &label});
  }

  // Page dots: each slides the content to its page, the scroll view holding still meanwhile.
  auto& guard = view.addComponent<PageSlideGuard>();
  guard.view = &scroller;
  const std::array<std::pair<const char*, float>, 2> dots{{{"ModCircle1", kFirstPageX}, {"modCircle2", kSecondPageX}}};
  for (std::size_t i = 0; i < dots.size(); ++i) {
    ButtonSpec spec{i == 0 ? art.dotCurrent : art.dotOther, nullptr, "", 0, palette::kWhite, nullptr, {0, 0}};
    Node& dot = addButton(canvas, dots[i].first, {i == 0 ? -22.0f : 22.0f, -150}, spec, {});
    auto& slide = dot.addComponent<bg::CircleTapMovement>();
    slide.modeSelectionPanal = &scroll;
    slide.Pos = {dots[i].second, 0, 0};
    dot.getComponent<eng::Button>()->onClick = [s = &slide, p = &scroll] { s->ClickOnButton(p); };
    guard.slides.push_back(&slide);
    (i == 0 ? ui.ModCircle1 : ui.modCircle2) = &dot;
  }
  addLabel(canvas, "SwipeHint", "Swipe, or tap a dot, to turn the page", {0, -177}, {600, 24}, text_size::kSmall,
           false, kHint);

  ButtonSpec play{art.play, art.playPressed, "PLAY", text_size::kTitle, palette::kWhite, art.iconPlay, {0, 0}};
  Node& playBtn = addButton(canvas, "PlayButton", {0, -234}, play, [u = &ui] { u->GamePlayStartLoadScene(); });
  // Resume, beside Play, while the chosen mode has a game kept from its back key; Play still
  // starts a new game.
  ButtonSpec resume{art.secondary, art.secondaryPressed, "Resume", text_size::kButton, palette::kWhite, nullptr, {0, 0}};
  Node& resumeBtn = addButton(canvas, "ResumeButton", {kPlayButton.x / 2 + 20 + kDialogButton.x / 2, -234}, resume,
                              [u = &ui] {
                                bg::KeptGame::resumeRequested = true;
                                u->engine().loadScene(bg::SceneIndex::Game);
                              });
  resumeBtn.setActive(false);
  playBtn.addComponent<ResumeShown>().control = &resumeBtn;
  // The way on: the card of the mode already chosen (so a game is played in the mode asked
  // for), once, then Play.
  root.createChild("WayForward").addComponent<WayForward>().next =
      [ai = ui.VsAIBtn, multi = ui.VsPlayerBtn, play = &playBtn, cardPressed = false]() mutable -> Node* {
    Node* card = WayForward::Shown(App::gamePlayMode == App::PlayMode::AI ? ai : multi);
    if (card && !cardPressed) {
      cardPressed = true;
      return card;
    }
    return WayForward::Shown(play);
  };

  scene.root().createChild("StartUp").addComponent<bg::PotraitKroScreneko>();  // no consent here
  // The looks of this visit: the current mode on the cards and its ring turning.
  ui.ShowModeLook(App::gamePlayMode == App::PlayMode::AI);
  ensureSurvivors(scene);
}

}  // namespace content
