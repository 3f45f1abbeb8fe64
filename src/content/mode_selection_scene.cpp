#include "content/mode_selection_scene.h"

#include <array>
#include <functional>
#include <string>

#include "content/art/art.h"
#include "content/art/menu_art.h"
#include "content/menu_scene_parts.h"
#include "content/page_slide_guard.h"
#include "content/stored_option_switches.h"
#include "content/survivors.h"
#include "content/ui_builder.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "platform/input/controls.h"
#include "platform/input/focusable.h"
#include "platform/input/scroll_view.h"
#include "platform/render/graphics.h"
#include "ui/circle_tap_movement.h"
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
// The options page's four rows of two plates, under its heading.
constexpr std::array<float, 4> kOptionRowY{112, 34, -44, -122};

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
  struct OptionSpec {
    const char* name;
    const char* label;
    bool on;
    void (bg::UI_ControllerBackGammon::*press)(eng::Button*);
    Vec2 at;
  };
  const std::array<OptionSpec, 4> opts{{
      {"ShowLegalMovesSwitch", "Show legal moves", App::ShowLegal_Moves == App::ShowLegalMoves::ShowLegalMoves_ON,
       &bg::UI_ControllerBackGammon::ShowLegalMove_OnOff, {-215, kOptionRowY[0]}},
      {"FlashLegalMoveSwitch", "Flash legal moves", App::FlashLegal_Move == App::FlashLegalMove::FlashLegalMove_ON,
       &bg::UI_ControllerBackGammon::FlashLegalMove_ONOff, {215, kOptionRowY[0]}},
      {"HelpPromoterSwitch", "Mark movable checkers", App::ShowHep_Promoter == App::ShowHepPromoter::HeplPromoter_On,
       &bg::UI_ControllerBackGammon::ShowHelpPromoter_OnOff, {-215, kOptionRowY[1]}},
      {"ScreenTransitionSwitch", "Screen transition",
       App::Screen_Transition == App::ScreenTransition::ScreenTrans_ON,
       &bg::UI_ControllerBackGammon::ScreenTrasition_OnOff, {215, kOptionRowY[1]}},
  }};
  for (const OptionSpec& o : opts) {
    Node& plate = addImage(options, std::string(o.name) + "Plate", art.optionPlate, o.at);
    addLabel(plate, "Label", o.label, {-kOptionPlate.x / 2 + 18 + 135, 0}, {270, 60}, text_size::kButton - 2, true,
             palette::kCream, eng::TextAlign::Left);
    ButtonSpec spec{o.on ? art.switchOn : art.switchOff, nullptr, "", 0, palette::kWhite, nullptr, {0, 0}};
    Node& sw = addButton(plate, o.name, {kOptionPlate.x / 2 - 62, 0}, spec, {});
    auto* button = sw.getComponent<eng::Button>();
    button->onClick = [u = &ui, b = button, fn = o.press] { (u->*fn)(b); };
  }

  // Below the four options, the four choices the preferences store keeps (their looks are
  // set from the store when the page is created).
  auto& stored = options.addComponent<StoredOptionSwitches>();
  stored.onSprite = art.switchOn;
  stored.offSprite = art.switchOff;
  using Choice = StoredOptionSwitches::Choice;
  struct StoredSpec {
    const char* name;
    Choice choice;
    Vec2 at;
  };
  const std::array<StoredSpec, 4> storedOpts{{
      {"StrongComputerSwitch", Choice::StrongComputer, {-215, kOptionRowY[2]}},
      {"PointNumbersSwitch", Choice::PointNumbers, {215, kOptionRowY[2]}},
      {"DieValuesSwitch", Choice::DieValues, {-215, kOptionRowY[3]}},
      {"StandardRulesSwitch", Choice::StandardRules, {215, kOptionRowY[3]}},
  }};
  for (const StoredSpec& o : storedOpts) {
    Node& plate = addImage(options, std::string(o.name) + "Plate", art.optionPlate, o.at);
    const char* text = o.choice == Choice::StrongComputer ? "Computer: casual"
                       : o.choice == Choice::PointNumbers ? "Point numbers"
                       : o.choice == Choice::DieValues    ? "Die values on targets"
                                                          : "Rules: simplified";
    eng::TextLabel& label = addLabel(plate, "Label", text, {-kOptionPlate.x / 2 + 18 + 135, 0}, {270, 60},
                                     text_size::kButton - 2, true, palette::kCream, eng::TextAlign::Left);
    ButtonSpec spec{art.switchOff, nullptr, "", 0, palette::kWhite, nullptr, {0, 0}};
    Node& sw = addButton(plate, o.name, {kOptionPlate.x / 2 - 62, 0}, spec,
                         [s = &stored, c = o.choice] { s->Toggle(c); });
    auto* button = sw.getComponent<eng::Button>();
    if (o.choice == Choice::StrongComputer) {
      stored.strongComputer = button;
      stored.computerLabel = &label;
    }
    if (o.choice == Choice::PointNumbers) stored.pointNumbers = button;
    if (o.choice == Choice::DieValues) stored.dieValues = button;
    if (o.choice == Choice::StandardRules) {
      stored.standardRules = button;
      stored.rulesLabel = &label;
    }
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
  addButton(canvas, "PlayButton", {0, -234}, play, [u = &ui] { u->GamePlayStartLoadScene(); });

  scene.root().createChild("StartUp").addComponent<bg::PotraitKroScreneko>();  // no consent here
  // The looks of this visit: the current mode on the cards and its ring turning.
  ui.ShowModeLook(App::gamePlayMode == App::PlayMode::AI);
  ensureSurvivors(scene);
}

}  // namespace content
