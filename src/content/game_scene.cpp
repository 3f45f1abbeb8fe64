#include "content/game_scene.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/art/art.h"
#include "content/background_cover.h"
#include "content/board_aid_marks.h"
#include "content/board_draw_order.h"
#include "content/board_fit.h"
#include "content/board_layout.h"
#include "content/dialog_pop.h"
#include "content/dice_panel.h"
#include "content/game_art.h"
#include "content/keyboard_play.h"
#include "content/move_hint.h"
#include "content/records_panel.h"
#include "content/review_panel.h"
#include "content/tutor_check.h"
#include "content/records_prefetch.h"
#include "content/overlay_on_top.h"
#include "content/pip_count_plates.h"
#include "content/scene_art_extra.h"
#include "content/selection_assist.h"
#include "content/selection_look.h"
#include "content/sound/sound_bank.h"
#include "content/sound_switch.h"
#include "content/statistics_side_art.h"
#include "content/survivors.h"
#include "content/turn_trail.h"
#include "content/ui_builder.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/dice_id.h"
#include "game/game_play_manager_backgammon.h"
#include "game/kept_game.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/pos_provider.h"
#include "game/records_folder.h"
#include "game/roll_the_dice_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/input/button.h"
#include "platform/input/focusable.h"
#include "platform/input/toggle.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "promo/game_loop_end_ads.h"
#include "ui/camera_multi_resolution.h"
#include "ui/statis_tics_script.h"
#include "ui/ui_game_play_controller.h"

namespace content {

namespace {

using App = bg::AppController_BackGammon;
using eng::Node;
using eng::Vec2;
using eng::Vec3;
constexpr float kPi = 3.14159265f;

constexpr float kRollSeconds = 0.8f;      // the dice tumble this long
constexpr float kTumbleFrame = 0.06f;     // a new face every 60 ms while tumbling
constexpr float kPulseSeconds = 1.0f;     // the movable checker's ring pulses at 1 Hz
constexpr float kFlashSeconds = 0.8f;     // a highlighted point flashes a little faster
// The small texts of the player tools: pip counts, the last turn, point numbers and die values.
constexpr float kPipsText = 12;
constexpr float kPointNumberText = 11;
const eng::Color kPipsInk = eng::Color::rgb8(226, 206, 168);
// The last turn's line under the board (board canvas units): large enough to read at 1280x720.
constexpr float kLastTurnText = 16;
constexpr float kLastTurnHeight = 20;
constexpr float kLastTurnGap = 1;  // between the frame and the line (over the frame's shadow)

// Screen fitting (CameraMultiResolution with the game table). Both canvases are laid out for
// 1280 x 720. The board canvas matches mostly the height: the whole board shows from square
// windows (where it fills the width) to 21:9 (where it fills the height); the table makes it
// follow the height on the tall phone shapes. The UI canvas follows the height; the table makes
// it follow the width at 4:3 and 16:10, where the corners beside the board are narrow.
constexpr float kBoardCanvasMatch = 0.65f;
constexpr float kUiCanvasMatch = 1.0f;
// The board's own place: its centre 40 units above the canvas centre, in the middle of what the
// banner strip (the bottom eighth) leaves at 720 units. At 16:9 the table lifts it to 63, at
// 18:9 (680 units tall) it puts it at 45; both keep the frame clear of the top and the strip.
constexpr float kBoardY = 40;
// The corner controls hang from the bottom edge of a top band this tall: their anchored y is
// their height above it. At 18:9 and wider the table moves them inward, clear of rounded
// corners, and on 19:9 and wider the roll button goes beside the board.
constexpr float kTopBand = 100;
constexpr Vec2 kTopPanelPos{98, 70};   // the players' panel, from the band's left end
constexpr Vec2 kMenuButtonPos{-36, 70};  // the menu button, from its right end

const SoundBank& sounds() {
  static const SoundBank bank = makeSoundBank(1, /*withMusic=*/false);
  return bank;
}

std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

std::vector<Vec3> asVec3(const std::array<Vec2, 5>& a) {
  std::vector<Vec3> v;
  for (Vec2 p : a) v.push_back({p.x, p.y, 0});
  return v;
}

// The tumbling roll on the dice parent: each visible die flips through turned frames and
// random faces every 60 ms, spins a little and hops, all settling by the end; the last frame
// puts every die back square on its place so the drawn faces land cleanly.
eng::Animation::Track diceTumble(std::shared_ptr<const GameArt> art, std::array<Vec2, 4> base) {
  return [art, base](Node& parent, float t) {
    for (std::size_t i = 0; i < 4 && i < parent.childCount(); ++i) {
      Node* die = parent.child(i);
      if (!die->activeSelf()) continue;
      if (t >= kRollSeconds) {
        die->setLocalPosition({base[i].x, base[i].y, 0});
        die->setLocalRotation(0);
        die->setLocalScale({1, 1, 1});
        continue;
      }
      const int frame = static_cast<int>(t / kTumbleFrame);
      const std::uint32_t h = hash32(static_cast<std::uint32_t>(frame * 7919 + static_cast<int>(i) * 104729 + 17));
      if (auto* sr = die->getComponent<eng::SpriteRenderer>()) {
        if (frame % 3 == 2 || art->dieTumble.empty())
          sr->sprite = art->dieFaces[h % 6];
        else
          sr->sprite = art->dieTumble[(static_cast<std::size_t>(frame) + i * 2) % art->dieTumble.size()];
      }
      const float p = t / kRollSeconds;
      const float decay = (1 - p) * (1 - p);
      const float phase = static_cast<float>(i) * 1.9f;
      const float hop = std::fabs(std::sin(p * kPi * 3.0f + phase * 0.3f)) * 14.0f * decay;
      const float dx = std::sin(t * 21.0f + phase) * 5.0f * decay;
      die->setLocalPosition({base[i].x + dx, base[i].y + hop, 0});
      die->setLocalRotation(std::sin(t * 15.0f + phase) * 32.0f * decay);
      const float s = 1.0f + 0.1f * decay;
      die->setLocalScale({s, s, 1});
    }
  };
}

// The ring around a movable or selected checker: grows a little and brightens once a second.
eng::Animation::Track ringPulse() {
  return [](Node& n, float t) {
    const float w = 0.5f + 0.5f * std::sin(2 * kPi * t / kPulseSeconds);
    const float s = 1.0f + 0.1f * w;
    n.setLocalScale({s, s, 1});
    if (auto* img = n.getComponent<eng::ImageWidget>()) img->color.a = 0.75f + 0.25f * w;
  };
}

// A highlighted point flashes by its opacity; a highlight made invisible (legal moves hidden,
// alpha 0) stays invisible.
eng::Animation::Track pointFlash() {
  return [](Node& n, float t) {
    auto* img = n.getComponent<eng::ImageWidget>();
    if (!img || img->color.a <= 0) return;
    const float w = 0.5f + 0.5f * std::cos(2 * kPi * t / kFlashSeconds);
    img->color.a = 0.7f + 0.3f * w;
  };
}

// One checker template: face image, child 0 the count label, child 1 the pulsing ring, the
// checker component and the control a press reaches.
eng::Prefab checkerTemplate(std::shared_ptr<const GameArt> art, bool sideOne, int index, SelectionAssist* assist) {
  return [art, sideOne, index, assist] {
    auto n = std::make_unique<Node>(std::string(sideOne ? "Checker_P1_" : "Checker_P2_") + std::to_string(index));
    n->tag = sideOne ? "PLAYER_1" : "PLAYER_2";
    n->setRect(eng::RectTransform::centered({0, 0}, {kCheckerImageSize, kCheckerImageSize}));
    n->addComponent<eng::ImageWidget>().image = art->checkers[sideOne ? 0 : 1];
    Node& count = n->createChild("Count");
    count.setRect(eng::RectTransform::centered({0, 0}, {kCheckerImageSize, kCheckerImageSize}));
    auto& label = count.addComponent<eng::TextLabel>();
    label.fontSize = text_size::kButton;
    label.bold = true;
    Node& ring = n->createChild("Highlighter");
    ring.setRect(eng::RectTransform::centered({0, 0}, {kCheckerImageSize, kCheckerImageSize}));
    auto& ringImg = ring.addComponent<eng::ImageWidget>();
    ringImg.image = art->highlighter;
    ringImg.raycastTarget = false;
    auto& pulse = ring.addComponent<eng::Animation>();
    pulse.tracks.push_back(ringPulse());
    pulse.length = kPulseSeconds;
    pulse.loop = true;
    pulse.setEnabled(false);
    ring.setActive(false);
    auto& checker = n->addComponent<bg::Checker>();
    auto& press = n->addComponent<eng::Button>();
    press.onClick = [c = &checker, assist] { assist->checkerPressed(*c); };
    press.hoverWhen = [c = &checker] { return c->isCheckerActivate; };  // only the marked ones
    // Keyboard play (KeyboardPlay switches it on while the checker may move).
    auto& stop = n->addComponent<eng::Focusable>();
    stop.enabled = false;
    stop.group = -2;
    stop.within = assist->node().weak();
    stop.grabs = true;
    return n;
  };
}

struct Builder {
  eng::Scene& scene;
  std::shared_ptr<const GameArt> art;
  BoardLayout L{makeBoardLayout()};
  Vec2 boardCentre{};
  Node* logic{nullptr};
  Node* canvas{nullptr};       // the UI canvas: top controls and dialogs
  Node* boardCanvas{nullptr};  // the board with its dice and roll button
  Node* topPanel{nullptr};
  Node* menuButton{nullptr};
  Node* rollButton{nullptr};
  Node* board{nullptr};
  Node* pipeNode{nullptr};
  Node* checkerNode{nullptr};
  Node* managerNode{nullptr};
  Node* uiNode{nullptr};
  bg::GamePlayManager_Backgammon* manager{nullptr};
  bg::Pipe_PointsController* pipes{nullptr};
  bg::CheckerController* checkers{nullptr};
  bg::UIGamePlay_Controller* ui{nullptr};
  SelectionAssist* assist{nullptr};
  BoardSpots spots{};
  MoveHint* hint{nullptr};
  TurnTrail* trail{nullptr};
  PipCountPlates* pips{nullptr};
  Node* hintButton{nullptr};
  eng::TextLabel* lastTurnText{nullptr};
  Node* lastTurnMover{nullptr};
  Node* lastTurnLine{nullptr};
  std::array<const eng::TextLabel*, 2> plateNames{};
  std::array<eng::TextLabel*, 2> pipLabelsOut{};
  std::vector<Node*> centredDialogs{}, sideDialogs{};  // placed on the board by BoardFit

  Vec2 local(Vec2 canvasPoint) const { return canvasPoint - boardCentre; }

  ButtonSpec primary(const std::string& text) const {
    return {art->primary, art->primaryPressed, text, text_size::kButton, palette::kWhite, nullptr, {0, 0}};
  }
  ButtonSpec secondary(const std::string& text) const {
    return {art->secondary, art->secondaryPressed, text, text_size::kButton, palette::kWhite, nullptr, {0, 0}};
  }

  Node& makePoint(const std::string& name, const std::string& tag, Vec2 base, int direction, Vec2 size,
                  const eng::ImageRef& highlight, const std::array<Vec2, 5>& slots) {
    Node& p = board->createChild(name);
    p.tag = tag;
    eng::RectTransform r = eng::RectTransform::centered(local(base), size);
    r.pivot = {0.5f, direction > 0 ? 0.0f : 1.0f};
    p.setRect(r);
    auto& img = p.addComponent<eng::ImageWidget>();
    img.image = highlight;
    img.setEnabled(false);
    auto& flash = p.addComponent<eng::Animation>();
    flash.tracks.push_back(pointFlash());
    flash.length = kFlashSeconds;
    flash.loop = true;
    flash.setEnabled(false);
    auto& pp = p.addComponent<bg::Point_Pipes>();
    pp.checkerControllerObj = checkerNode;
    pp.pipeController = pipeNode;
    pp.GamPlayerManagerObj = managerNode;
    pp.checkerLocalPosArry = asVec3(slots);
    auto& press = p.addComponent<eng::Button>();
    press.onClick = [q = &pp, a = assist] { a->pointPressed(*q); };
    press.hoverWhen = [q = &pp] { return q->isPointActivate; };  // only the highlighted ones
    auto& stop = p.addComponent<eng::Focusable>();
    stop.enabled = false;
    stop.group = -1;
    stop.within = board->weak();
    stop.grabs = true;
    return p;
  }

  void build();
  void buildBoard();
  void buildDice();
  void buildTopPanel();
  void buildDialogs();
  void buildMatch();
  void buildOverlay();
};

void Builder::buildBoard() {
  // The board on its own canvas, centred, its centre kBoardY above the canvas centre; every
  // point, bar, tray, die and the roll button is placed relative to the board's centre.
  boardCentre = L.frame.center();
  Node& b = boardCanvas->createChild("Board");
  b.setRect(eng::RectTransform::centered({0, kBoardY}, {L.frame.w + 2 * kBoardShadowMargin, L.frame.h + 2 * kBoardShadowMargin}));
  b.addComponent<eng::ImageWidget>().image = art->boards[0];
  board = &b;
  // The board's image takes the presses that hit no point or checker: they do nothing.
  assist = &b.addComponent<SelectionAssist>();
  auto& look = b.addComponent<SelectionLook>();
  look.markedRing = art->highlighter;
  look.selectedRing = art->selectedRing;
  b.addComponent<BoardDrawOrder>();

  std::vector<Node*> points;
  for (int id = 0; id < 24; ++id) {
    const PointGeometry& g = L.point(id);
    points.push_back(&makePoint("Point_" + std::to_string(id), "Point_Pipes", g.base, g.direction, {g.width, g.height},
                                art->pointHighlight[g.direction > 0 ? 0 : 1], L.stackOffsets(g.direction)));
  }
  Node& tray1 = makePoint("BearOff_Player1", "BEAROFF_1", L.trayNode[0], L.trayDirection[0],
                          {L.trayWell[0].w, L.trayWell[0].h}, art->trayHighlight[0], L.traySlots[0]);
  Node& tray2 = makePoint("BearOff_Player2", "BEAROFF_2", L.trayNode[1], L.trayDirection[1],
                          {L.trayWell[1].w, L.trayWell[1].h}, art->trayHighlight[1], L.traySlots[1]);
  const char* barNames[2] = {"Bar_Player1", "Bar_Player2"};
  for (int s = 0; s < 2; ++s) {
    Node& bar = board->createChild(barNames[s]);
    bar.setRect(eng::RectTransform::centered(local(L.barNode[static_cast<size_t>(s)]), {L.bar.w, 40}));
    bar.addComponent<bg::PosProvider>().ParentChiledPostion = asVec3(L.barSlots[static_cast<size_t>(s)]);
  }

  for (int id = 0; id < 24; ++id) spots.points[static_cast<size_t>(id)] = points[static_cast<size_t>(id)];
  spots.trays = {&tray1, &tray2};
  spots.bars = {board->findChild(barNames[0]), board->findChild(barNames[1])};

  pipes->all_Pipes = points;
  for (int i = 18; i < 24; ++i) pipes->homeBoardPipes_player1.push_back(points[static_cast<size_t>(i)]);
  for (int i = 0; i < 6; ++i) pipes->homeBoardPipes_player2.push_back(points[static_cast<size_t>(i)]);
  pipes->player1BearOffBoard = &tray1;
  pipes->player2BearOffBoard = &tray2;
  pipes->GamePlayManager_Backgammon_Script = manager;
  pipes->PipeClick_Sound = sounds().pointClick;

  checkers->PipeController = pipeNode;
  checkers->gameManager = managerNode;
  checkers->bearofPlayer1 = &tray1;
  checkers->bearoffPlayer2 = &tray2;
  checkers->KillChecker_Sound = sounds().checkerHit;
  checkers->CheckerClickSound = sounds().checkerClick;
  checkers->DialoOpenSound = sounds().dialogOpen;
  checkers->checkerMovmentSound = sounds().checkerFlight;
  for (int i = 0; i < 15; ++i) {
    checkers->PLAYER1_IN_GAME_CHECKERS.push_back(checkerTemplate(art, true, i, assist));
    checkers->PLAYER2_IN_GAME_CHECKERS.push_back(checkerTemplate(art, false, i, assist));
  }
}

void Builder::buildDice() {
  Node& parent = board->createChild("DiceParent_Controller");
  // Dice one and two on their places; the third and fourth of a double to their left, where
  // the roll button stood (it is hidden once the roll has ended).
  const Vec2 d0 = local(L.dieCentre[0]), d1 = local(L.dieCentre[1]);
  const float step = d1.x - d0.x;
  std::array<Vec2, 4> base{d0, d1, {d0.x - 2 * step, d0.y}, {d0.x - step, d0.y}};
  for (int i = 0; i < 4; ++i) {
    Node& die = parent.createChild("Dice_" + std::to_string(i + 1));
    die.setLocalPosition({base[static_cast<size_t>(i)].x, base[static_cast<size_t>(i)].y, 0});
    auto& sr = die.addComponent<eng::SpriteRenderer>();
    sr.pixelsPerUnit = 1;
    die.addComponent<bg::DiceID>();
    if (i >= 2) die.setActive(false);
  }
  auto& roll = parent.addComponent<eng::Animation>();
  roll.tracks.push_back(diceTumble(art, base));
  roll.length = kRollSeconds;
  roll.setEnabled(false);
  parent.addComponent<eng::AudioSource>().clip = sounds().diceRoll;
  auto& dice = parent.addComponent<bg::RollTheDice_Controller>();
  dice.allDiceNumbers = art->dieFaces;
  dice.GP_ManagerObj = managerNode;
  roll.onEnd = [w = dice.weakAs<bg::RollTheDice_Controller>()] {
    if (auto* d = w.get()) d->OnDiceRoll_AnimationEnd();
  };

  ButtonSpec spec{art->rollButton, art->rollButtonPressed, "ROLL", text_size::kButton, palette::kRollInk, nullptr,
                  rollButtonTextCentre(ui_size::kRollButton)};
  Node& rollBtn = addButton(*board, "RollButton", local(L.rollButton.center()), spec, [d = &dice] { d->RollThe_Dice(); });
  rollBtn.setActive(false);
  rollButton = &rollBtn;
  dice.rollDiceBtn = &rollBtn;

  // Confirm moves: Undo and Done on the middle line of the left half, clear of the dice and the
  // roll button; the turn manager shows them only while a press would act.
  const Vec2 mid{L.leftHalf.x + L.leftHalf.w / 2, L.middleY};
  const float gap = ui_size::kConfirmButton.x / 2 + 8;
  ButtonSpec undoSpec{art->undo, art->undoPressed, "Undo", text_size::kButton, palette::kWhite, nullptr, {0, 0}};
  ButtonSpec doneSpec{art->done, art->donePressed, "Done", text_size::kButton, palette::kWhite, nullptr, {0, 0}};
  manager->UndoButton = &addButton(*board, "UndoButton", local(mid - Vec2{gap, 0}), undoSpec, [m = manager] { m->UndoMove(); });
  manager->DoneButton = &addButton(*board, "DoneButton", local(mid + Vec2{gap, 0}), doneSpec, [m = manager] { m->ConfirmTurn(); });
  manager->UndoButton->setActive(false);
  manager->DoneButton->setActive(false);

  manager->DiceRollObject = &parent;
}

void Builder::buildTopPanel() {
  // The top band: no picture of its own; the corner controls hang from its bottom edge.
  Node& band = canvas->createChild("TopBand");
  eng::RectTransform br;
  br.anchorMin = {0, 1};
  br.anchorMax = {1, 1};
  br.pivot = {0.5f, 1};
  br.anchoredPosition = {0, 0};
  br.sizeDelta = {0, kTopBand};
  band.setRect(br);

  // The players' panel ("TopPanel"): both plates side by side, each the side's checker and its
  // name; the plate of the side to move glows and shows a gold dot (set by the turn manager).
  using ui_size::kPlate;
  Node& panel = band.createChild("TopPanel");
  panel.setRect(eng::RectTransform::anchored({0, 0}, kTopPanelPos, {2 * kPlate.x + ui_size::kPlateGap, kPlate.y}));
  topPanel = &panel;
  eng::TextLabel* names[2] = {nullptr, nullptr};
  eng::TextLabel* pipLabels[2] = {nullptr, nullptr};
  eng::ImageWidget* checkerImgs[2] = {nullptr, nullptr};
  Node* plates[2] = {nullptr, nullptr};
  for (int s = 0; s < 2; ++s) {
    const float x = (s == 0 ? -1.0f : 1.0f) * (kPlate.x + ui_size::kPlateGap) / 2;
    Node& plate = addImage(panel, s == 0 ? "Player1TurnShow" : "Player2TurnShow", art->plate, {x, 0});
    plate.createChild("Slot").setRect(eng::RectTransform::centered({0, 0}, {0, 0}));
    Node& marker = addImage(plate, "TurnMarker", art->plateActive, {0, 0});
    Node& dot = addImage(marker, "Dot", art->marker, {kPlate.x / 2 - 7, kPlate.y / 2 - 7});
    dot.setLocalScale({0.55f, 0.55f, 1});
    marker.setActive(false);
    Node& chk = addImage(plate, "CheckerImg", art->checkers[static_cast<size_t>(s)], {-kPlate.x / 2 + 20, 0});
    chk.setLocalScale({0.6f, 0.6f, 1});
    checkerImgs[s] = chk.getComponent<eng::ImageWidget>();
    // The name above, the side's pip count below it (PipCountPlates keeps it).
    names[s] = &addLabel(plate, "Name", s == 0 ? "Me" : "CPU", {15, 7}, {kPlate.x - 44, 18}, text_size::kSmall, true,
                         palette::kCream);
    pipLabels[s] = &addLabel(plate, "Pips", "", {15, -9}, {kPlate.x - 44, 15}, kPipsText - 1, false, kPipsInk);
    plates[s] = &plate;
  }
  // The last turn under the board, from its left end: the mover's checker, then who moved and
  // what in point notation. On the board's own canvas, so it follows the board wherever the
  // fitting puts it and at whatever size.
  Node& lastTurn = board->createChild("LastTurn");
  const float lineW = L.frame.w - 2 * L.frameThickness;
  lastTurn.setRect(eng::RectTransform::centered({0, -L.frame.h / 2 - kLastTurnGap - kLastTurnHeight / 2},
                                                {lineW, kLastTurnHeight}));
  Node& mover = addImage(lastTurn, "Mover", art->checkers[0], {-lineW / 2 + 10, 0});
  mover.setLocalScale({0.38f, 0.38f, 1});
  mover.setActive(false);
  lastTurnText = &addLabel(lastTurn, "LastTurnText", "", {14, 0}, {lineW - 28, kLastTurnHeight}, kLastTurnText, true,
                           palette::kCream, eng::TextAlign::Left);
  lastTurnMover = &mover;
  plateNames = {names[0], names[1]};
  lastTurnLine = &lastTurn;


  manager->Player1TurnShow_Obj = plates[0];
  manager->Player2TurnShow_Obj = plates[1];
  pipLabelsOut = {pipLabels[0], pipLabels[1]};
  ui->Player1Text = names[0];
  ui->Player2Text = names[1];
  ui->DummyTurnshowPlayer1_Img = checkerImgs[0];
  ui->DummyTurnshowPlayer2_Img = checkerImgs[1];

  // The menu button (the table's BackBtn): its menu holds the sound switch, the statistics and
  // the way back to mode selection.
  ButtonSpec round{art->roundButton, art->roundButtonPressed, "", 0, palette::kWhite, art->iconMenu, {0, 0}};
  Node& menuBtn = addButton(band, "MenuButton", {0, 0}, round, [u = ui] {
    if (Node* m = u->engine().findNode("MenuDB")) u->OpenDB(m);
  });
  eng::RectTransform mr = *menuBtn.rectOrNull();
  mr.anchorMin = mr.anchorMax = {1, 0};
  mr.anchoredPosition = kMenuButtonPos;
  menuBtn.setRect(mr);
  menuButton = &menuBtn;

  // The hint button, left of the menu button (it follows the menu button wherever the fitting
  // puts it): marks the strong player's next move.
  ButtonSpec hintSpec{art->roundButton, art->roundButtonPressed, "?", text_size::kButton, palette::kWhite, nullptr, {0, 0}};
  hintButton = &addButton(menuBtn, "HintButton", {-(ui_size::kPanelButton + 10), 0}, hintSpec, {});
}

// Match play only (a single game has none of it): the Double control under the roll control
// and the cube's line above it, the score on the name plates, the double's offer dialog, a line
// in the winning dialog for what the game won, and the match's own dialog over it at the end.
void Builder::buildMatch() {
  using namespace ui_size;
  // In the free band across the middle of the half without the dice, the cube's line beside
  // Double and Resign, one above the other: dialog pills at 0.62, so that both stay between the
  // tips of the points (74 units apart) and beside the cube's line in the half.
  const Vec2 half = local({L.leftHalf.center().x, L.middleY});
  constexpr float kPillScale = 0.62f;
  constexpr float kRowOffset = 17;
  Node& doubleBtn = addButton(*board, "DoubleButton", {half.x + 65, half.y + kRowOffset}, primary("Double"),
                              [m = manager] { m->OfferDouble(); });
  doubleBtn.setLocalScale({kPillScale, kPillScale, 1});
  doubleBtn.setActive(false);
  manager->DoubleButton = &doubleBtn;
  Node& resignBtn = addButton(*board, "ResignButton", {half.x + 65, half.y - kRowOffset}, secondary("Resign"),
                              [m = manager] { m->OpenResign(); });
  resignBtn.setLocalScale({kPillScale, kPillScale, 1});
  resignBtn.setActive(false);
  manager->ResignButton = &resignBtn;
  manager->CubeText = &addLabel(*board, "CubeText", "Cube 1", {half.x - 85, half.y}, {130, 24}, text_size::kButton - 2,
                                true, palette::kCream);
  manager->PlayerNames[0] = ui->Player1Text;
  manager->PlayerNames[1] = ui->Player2Text;

  const Vec2 centre{0, 10};
  const float band = kTitleBand;
  {
    Dialog d = addDialog(*canvas, "CubeOfferDialog", art->tossPanel, art->dim, kTossPanel, band, "Double", centre);
    manager->CubeOfferText = &addLabel(*d.panel, "OfferText", "", {0, kTossPanel.y / 2 - band - 40},
                                       {kTossPanel.x - 40, 44}, text_size::kButton, true, palette::kInk);
    const float by = -kTossPanel.y / 2 + 44;
    addButton(*d.panel, "TakeButton", {-110, by}, primary("Take"), [m = manager] { m->AnswerDouble(true); });
    addButton(*d.panel, "PassButton", {110, by}, secondary("Pass"), [m = manager] { m->AnswerDouble(false); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    manager->CubeOfferDialog = d.root;
  }
  {
    // The resigner's choice: what it gives up (the line says the points at the cube), or Cancel.
    Dialog d = addDialog(*canvas, "ResignDialog", art->winPanel, art->dim, kWinPanel, band, "Resign", centre);
    manager->ResignText = &addLabel(*d.panel, "ResignText", "", {0, kWinPanel.y / 2 - band - 34},
                                    {kWinPanel.x - 40, 52}, text_size::kButton - 2, true, palette::kInk);
    constexpr float kChoiceScale = 0.78f;
    const float cy = -6;
    const struct {
      const char* name;
      const char* text;
      int level;
    } choices[] = {{"ResignSingleButton", "Single", 1}, {"ResignGammonButton", "Gammon", 2},
                   {"ResignBackgammonButton", "Backgammon", 3}};
    for (int i = 0; i < 3; ++i) {
      Node& b = addButton(*d.panel, choices[i].name, {(static_cast<float>(i) - 1) * 172, cy}, primary(choices[i].text),
                          [m = manager, level = choices[i].level] { m->OfferResignation(level); });
      b.setLocalScale({kChoiceScale, kChoiceScale, 1});
    }
    addButton(*d.panel, "ResignCancelButton", {0, -kWinPanel.y / 2 + 46}, secondary("Cancel"),
              [m = manager] { m->CancelResign(); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    manager->ResignDialog = d.root;
  }
  {
    Dialog d = addDialog(*canvas, "ResignOfferDialog", art->tossPanel, art->dim, kTossPanel, band, "Resign", centre);
    manager->ResignOfferText = &addLabel(*d.panel, "ResignOfferText", "", {0, kTossPanel.y / 2 - band - 40},
                                         {kTossPanel.x - 40, 44}, text_size::kButton, true, palette::kInk);
    const float by = -kTossPanel.y / 2 + 44;
    addButton(*d.panel, "AcceptButton", {-110, by}, primary("Accept"), [m = manager] { m->AnswerResignation(true); });
    addButton(*d.panel, "DeclineButton", {110, by}, secondary("Decline"), [m = manager] { m->AnswerResignation(false); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    manager->ResignOfferDialog = d.root;
  }
  if (Node* text = manager->WiningDialoge ? manager->WiningDialoge->find("WiningText") : nullptr; text && text->parent()) {
    manager->MatchLineText = &addLabel(*text->parent(), "MatchLine", "", {0, kWinPanel.y / 2 - band - 141}, {kWinPanel.x - 40, 24},
                                       text_size::kSmall, true, palette::kInk);
  }
  {
    Dialog d = addDialog(*canvas, "MatchEndDialog", art->winPanel, art->dim, kWinPanel, band, "Match over", centre);
    manager->MatchEndText = &addLabel(*d.panel, "MatchEndText", "", {0, kWinPanel.y / 2 - band - 70},
                                      {kWinPanel.x - 40, 90}, text_size::kButton, true, palette::kInk);
    const float by = -kWinPanel.y / 2 + 50;
    addButton(*d.panel, "NewMatchButton", {-122, by}, primary("New match"), [u = ui] { u->RePlayGame(); });
    addButton(*d.panel, "MatchModeSelectionButton", {122, by}, secondary("Mode selection"),
              [u = ui] { u->BackToModeSelection(); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    manager->MatchEndDialog = d.root;
  }
}

void Builder::buildDialogs() {
  using namespace ui_size;
  const Vec2 centre{0, 10};
  const float band = kTitleBand;
  auto bodyTop = [band](Vec2 size) { return size.y / 2 - band; };

  // No move: shown by the checker controller for 1.5 s (it plays its own sound).
  {
    Dialog d = addDialog(*canvas, "NoMovesDialoge", art->noMovePanel, art->dim, kNoMovePanel, band, "No moves", centre);
    sideDialogs.push_back(d.root);
    addLabel(*d.panel, "Text", "No checker can move with these dice.\nThe turn passes.", {0, bodyTop(kNoMovePanel) - 66},
             {kNoMovePanel.x - 40, 90}, text_size::kBody, false, palette::kInk);
    checkers->noMovesDialogeBox = d.root;
  }

  // Toss: child 0 the panel, whose child 1 names the winner of the opening roll.
  {
    Dialog d = addDialog(*canvas, "PlayerTurnDb", art->tossPanel, art->dim, kTossPanel, band, "Opening roll", centre);
    sideDialogs.push_back(d.root);
    addLabel(*d.panel, "Winner", "", {0, bodyTop(kTossPanel) - 40}, {kTossPanel.x - 40, 44}, text_size::kButton + 3,
             true, palette::kInk);
    addButton(*d.panel, "OkButton", {0, -kTossPanel.y / 2 + 44}, primary("OK"), [u = ui] { u->onOkClicked(); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    ui->PlayerTurnDb = d.root;
    checkers->openingRollDialoge = d.root;
  }

  // In-game menu: a drop-down under the menu button; a press anywhere else closes it.
  Node& menu = canvas->createChild("MenuDB");
  {
    menu.setRect(eng::RectTransform::stretch());
    auto& catcher = menu.addComponent<eng::ImageWidget>();
    catcher.color = {0, 0, 0, 0};
    menu.addComponent<eng::Button>().onClick = [u = ui, m = &menu] { u->OpenDB(m); };
    menu.addComponent<eng::Focusable>().enabled = false;  // a press anywhere closes it: no stop
    Node& panel = addImage(menu, "Panel", art->menuPanel, {0, 0}, true);
    eng::RectTransform pr = *panel.rectOrNull();
    // A drop-down under the menu button in the top right corner.
    pr.anchorMin = pr.anchorMax = {1, 1};
    pr.pivot = {1, 1};
    pr.anchoredPosition = {-12 + kPanelShadowMargin, -62 + kPanelShadowMargin};
    panel.setRect(pr);
    // Children sit relative to the panel's centre (their anchor), whatever its pivot.
    const float x = 0;
    const float gap = (kMenuPanel.y - 6 * kMenuItem.y) / 7;
    auto itemY = [&](int i) { return kMenuPanel.y / 2 - (gap + kMenuItem.y / 2 + i * (kMenuItem.y + gap)); };
    auto item = [&](int i, const std::string& name, const std::string& text, eng::ImageRef icon,
                    std::function<void()> fn) -> Node& {
      ButtonSpec spec{art->menuItem, art->menuItemPressed, text, text_size::kButton, palette::kWhite, icon, {0, 0}};
      return addButton(panel, name, {x, itemY(i)}, spec, std::move(fn));
    };
    item(0, "StatisticsItem", "Statistics", art->iconStats, [u = ui, m = &menu] {
      u->CloseDB(m);
      if (Node* s = u->engine().findNode("StatisticsDialoge")) u->OpenDB(s);
    });
    Node& soundItem = item(1, "SoundItem", "Sound: On", art->iconSoundOn, {});
    auto& sw = soundItem.addComponent<SoundSwitch>();
    sw.icon = soundItem.find("Icon")->getComponent<eng::ImageWidget>();
    sw.label = soundItem.find("Label")->getComponent<eng::TextLabel>();
    sw.onIcon = art->iconSoundOn;
    sw.offIcon = art->iconSoundOff;
    soundItem.getComponent<eng::Button>()->onClick = [s = &sw] { s->Toggle(); };
    item(2, "DiceItem", "Dice", art->iconStats, [u = ui, m = &menu] {
      u->CloseDB(m);
      if (Node* d = u->engine().findNode("DiceDialoge")) {
        if (auto* panel = d->getComponent<DicePanel>()) panel->Fill();
        u->OpenDB(d);
      }
    });
    item(3, "RecordsItem", "Game records", art->iconRecords, [u = ui, m = &menu] {
      u->CloseDB(m);
      if (Node* r = u->engine().findNode("RecordsDialoge")) {
        if (auto* panel = r->getComponent<RecordsPanel>()) panel->Fill();
        u->OpenDB(r);
      }
    });
    item(4, "ModeSelectionItem", "Mode selection", art->iconBack, [u = ui] { u->BackToModeSelection(); });
    item(5, "QuitItem", "Quit", art->iconQuit, [u = ui] { u->APPLICATION_CLOSE(); });
    auto& pop = menu.addComponent<DialogPop>();
    pop.panel = &panel;
    pop.fromScale = 0.9f;
    pop.duration = 0.14f;
    menu.setActive(false);
  }

  // Winner: the turn manager writes both labels and opens it.
  {
    Dialog d = addDialog(*canvas, "WiningDialoge", art->winPanel, art->dim, kWinPanel, band, "", centre);
    auto& mesg = addLabel(*d.panel, "WiningMesg", "", {0, kWinPanel.y / 2 - band / 2}, {kWinPanel.x - 40, band},
                          text_size::kTitle, true, palette::kCream);
    Node& trophy = addImage(*d.panel, "Trophy", art->trophy, {0, bodyTop(kWinPanel) - 50});
    // The winner's emblem: the winning side's checker in the laurel, over the trophy's star, so
    // the dialog never crowns the side that lost.
    Node& emblem = addImage(trophy, "WinnerChecker", art->checkers[0], {0, 0});
    emblem.setLocalScale({0.75f, 0.75f, 1});
    d.root->getComponent<DialogPop>()->onOpen = [e = emblem.getComponent<eng::ImageWidget>(), u = ui] {
      const int winner = bg::MatchRecorder::CurrentGame().winner;
      const eng::ImageWidget* look = winner == 1 ? u->DummyTurnshowPlayer2_Img : u->DummyTurnshowPlayer1_Img;
      if (e && look) e->image = look->image;
    };
    auto& text = addLabel(*d.panel, "WiningText", "", {0, bodyTop(kWinPanel) - 112}, {kWinPanel.x - 40, 44},
                          text_size::kTitle, true, palette::kInk);
    const float by = -kWinPanel.y / 2 + 50;
    ButtonSpec replay = primary("Replay");
    replay.icon = art->iconReplay;
    addButton(*d.panel, "ReplayButton", {-122, by}, replay, [u = ui] { u->RePlayGame(); });
    addButton(*d.panel, "ModeSelectionButton", {122, by}, secondary("Mode selection"),
              [u = ui] { u->BackToModeSelection(); });
    // A round button in the title band's right end opens the review of the game just played,
    // on top of this dialog, which stays open under it.
    ButtonSpec reviewSpec{art->roundButton, art->roundButtonPressed, "", text_size::kButton, palette::kWhite,
                          art->iconStats, {0, 0}};
    addButton(*d.panel, "ReviewButton", {kWinPanel.x / 2 - 40, kWinPanel.y / 2 - band / 2}, reviewSpec, [u = ui] {
      if (Node* r = u->engine().findNode("ReviewDialoge")) {
        if (auto* panel = r->getComponent<ReviewPanel>()) panel->Fill();
        u->OpenDB(r);
      }
    });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    d.root->addComponent<bg::GameLoopEndAds>();  // every game's end asks for an advertisement
    manager->WiningDialoge = d.root;
    centredDialogs.push_back(d.root);
    manager->WiningMesg = &mesg;
    manager->WiningText = &text;
    ui->WiningDialoge = d.root;
  }

  // Statistics: a small table, two rows (the sides with their checker images) and four
  // columns; StatisTics_Script fills it each time it opens.
  Dialog stats = addDialog(*canvas, "StatisticsDialoge", art->statsPanel, art->dim, kStatsPanel, band, "Statistics", centre);
  {
    Node& p = *stats.panel;
    const float left = -kStatsPanel.x / 2 + 24, right = kStatsPanel.x / 2 - 24;
    const float sideW = 150;
    const float colW = (right - left - sideW) / 4;
    auto colX = [&](int c) { return left + sideW + colW * (c + 0.5f); };
    const float headY = bodyTop(kStatsPanel) - 40;
    const char* heads[4] = {"Opening\nrolls won", "Dice\nrolls", "Checkers\nhit", "Games\nwon"};
    for (int c = 0; c < 4; ++c)
      addLabel(p, "Head" + std::to_string(c), heads[c], {colX(c), headY}, {colW - 6, 46}, text_size::kSmall, true,
               palette::kMuted);
    const bool multi = App::gamePlayMode == App::PlayMode::MULTI_PLAYER;
    const char* rowNames[2] = {multi ? "P1" : "CPU", multi ? "P2" : "Me"};
    auto& script = stats.root->addComponent<bg::StatisTics_Script>();
    eng::TextLabel* cells[2][4]{};
    Node* rowImgs[2]{};
    for (int row = 0; row < 2; ++row) {
      const float y = headY - 74 - row * 72.0f;
      addImage(p, "RowBand" + std::to_string(row + 1), art->tableRowBand, {0, y});
      Node& img = addImage(p, "Row" + std::to_string(row + 1) + "Img", art->checkers[static_cast<size_t>(row == 0 ? 1 : 0)],
                           {left + 30, y});
      img.setLocalScale({0.8f, 0.8f, 1});
      rowImgs[row] = &img;
      addLabel(p, "Row" + std::to_string(row + 1) + "Name", rowNames[row], {left + 100, y}, {80, 40}, text_size::kButton,
               true, palette::kInk, eng::TextAlign::Left);
      for (int c = 0; c < 4; ++c)
        cells[row][c] = &addLabel(p, "Cell" + std::to_string(row + 1) + std::to_string(c), "0", {colX(c), y}, {colW, 44},
                                  text_size::kTitle - 2, true, palette::kInk);
    }
    script.PlayerI = rowImgs[0];
    script.Player2 = rowImgs[1];
    script.PlayerShowSpite = {art->checkers[1], art->checkers[0], art->checkers[0], art->checkers[1]};
    script.GamePlayManager = managerNode;
    script.TotalDiceWiningText_P1 = cells[0][0];
    script.TotalDiceWiningText_P2 = cells[1][0];
    script.TotalDiceRoll_P1 = cells[0][1];
    script.TotalDiceRoll_P2 = cells[1][1];
    script.TotalKillCheckers_P1 = cells[0][2];
    script.TotalKillCheckers_P2 = cells[1][2];
    script.TotalPlayerWinin_P1 = cells[0][3];
    script.TotalPlayerWinin_P2 = cells[1][3];
    const float by = -kStatsPanel.y / 2 + 46;
    addButton(p, "ResetButton", {-122, by}, secondary("Reset"), [u = ui] { u->RestStateValu_Fun(); });
    ButtonSpec close = primary("Close");
    addButton(p, "CloseButton", {122, by}, close, [u = ui, root = stats.root] { u->CloseDB(root); });
    stats.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    ui->StatisticsDialoge = stats.root;
    centredDialogs.push_back(stats.root);
    auto& sideArt = uiNode->addComponent<StatisticsSideArt>();
    sideArt.stats = &script;
    sideArt.side1 = ui->DummyTurnshowPlayer1_Img;
    sideArt.side2 = ui->DummyTurnshowPlayer2_Img;
  }

  // Dice: how often each value and each double came up, per side, over all recorded games and
  // since the program was started, with the tests against fair dice; DicePanel fills it from
  // the records each time it opens.
  {
    Dialog d = addDialog(*canvas, "DiceDialoge", art->dicePanel, art->dim, kDicePanel, band, "Dice", centre);
    Node& p = *d.panel;
    auto& panel = d.root->addComponent<DicePanel>();
    canvas->addComponent<RecordsPrefetch>();
    const float left = -kDicePanel.x / 2 + 22;
    const float nameW = 50, valueW = 50, dblW = 70, testW = 118;
    auto colX = [&](std::size_t c) {
      if (c < 6) return left + nameW + valueW * (static_cast<float>(c) + 0.5f);
      if (c == 6) return left + nameW + 6 * valueW + dblW / 2;
      return left + nameW + 6 * valueW + dblW + testW * (static_cast<float>(c - 7) + 0.5f);
    };
    auto colW = [&](std::size_t c) { return c < 6 ? valueW : c == 6 ? dblW : testW; };
    float y = bodyTop(kDicePanel) - 24;
    const char* heads[DicePanel::kCells] = {"1", "2", "3", "4", "5", "6", "Doubles", "Values \u03c7\u00b2, p", "Doubles \u03c7\u00b2, p"};
    for (std::size_t c = 0; c < DicePanel::kCells; ++c)
      addLabel(p, "DiceHead" + std::to_string(c), heads[c], {colX(c), y}, {colW(c) - 2, 24}, text_size::kSmall - 2, true,
               palette::kMuted);
    const bool multi = App::gamePlayMode == App::PlayMode::MULTI_PLAYER;
    const char* sideNames[2] = {multi ? "P1" : "Me", multi ? "P2" : "CPU"};
    for (std::size_t scope = 0; scope < 2; ++scope) {
      y -= 34;
      panel.scopeTitles[scope] = &addLabel(p, "DiceScope" + std::to_string(scope), "", {0, y},
                                           {kDicePanel.x - 44, 24}, text_size::kSmall, true, palette::kInk,
                                           eng::TextAlign::Left);
      for (std::size_t side = 0; side < 2; ++side) {
        y -= 32;
        const std::string row = std::to_string(scope) + std::to_string(side);
        addImage(p, "DiceRowBand" + row, art->tableRowBand, {0, y}).setLocalScale({1.0f, 0.5f, 1});
        addLabel(p, "DiceSide" + row, sideNames[side], {left + nameW / 2, y}, {nameW - 4, 26}, text_size::kSmall, true,
                 palette::kInk);
        for (std::size_t c = 0; c < DicePanel::kCells; ++c)
          panel.cells[scope][side][c] = &addLabel(p, "DiceCell" + row + std::to_string(c), "0", {colX(c), y},
                                                  {colW(c) - 2, 26}, text_size::kSmall - 2, false, palette::kInk);
      }
    }
    panel.seed = &addLabel(p, "DiceSeed", "", {0, y - 34}, {kDicePanel.x - 44, 24}, text_size::kSmall - 1, false,
                           palette::kMuted);
    addButton(p, "DiceCloseButton", {0, -kDicePanel.y / 2 + 46}, primary("Close"),
              [u = ui, root = d.root] { u->CloseDB(root); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    centredDialogs.push_back(d.root);
  }

  // The recorded games (RecordsPanel reads the folder when the menu opens it); made before the
  // review so that the review, opened from it, draws over it.
  RecordsPanel* recordsPanel = nullptr;
  {
    Dialog d = addDialog(*canvas, "RecordsDialoge", art->dicePanel, art->dim, kDicePanel, band, "Game records", centre);
    Node& p = *d.panel;
    auto& panel = d.root->addComponent<RecordsPanel>();
    panel.ui = ui;
    recordsPanel = &panel;
    const float width = kDicePanel.x - 60;
    // The rows as a table: a soft band behind every other one, so that each reads as a line of
    // its own, clear of the title band above. Names and file names come from the files: a line
    // too long for its row is drawn smaller rather than past the panel's edge.
    float y = bodyTop(kDicePanel) - 30;
    for (std::size_t i = 0; i < RecordsPanel::kRows; ++i, y -= 28) {
      if (i % 2 == 0) {
        panel.bands[i] = &addImage(p, "RecordsBand" + std::to_string(i), art->tableRowBand, {0, y});
        panel.bands[i]->setLocalScale({(width + 16) / (kStatsPanel.x - 48), 26.0f / 56.0f, 1});
      }
      Node& row = p.createChild("RecordsRow" + std::to_string(i));
      row.setRect(eng::RectTransform::centered({0, y}, {width, 26}));
      row.addComponent<eng::ImageWidget>().color = {0, 0, 0, 0};
      row.addComponent<eng::Button>().onClick = [q = &panel, i] { q->Press(i); };
      panel.rows[i] = &addLabel(row, "RecordsLine" + std::to_string(i), "", {0, 0}, {width, 26}, text_size::kSmall,
                                false, palette::kInk, eng::TextAlign::Left);
      panel.rows[i]->shrinkToFit = true;
    }
    y -= 10;  // the page buttons clear of the last row's press area
    ButtonSpec round{art->roundButton, art->roundButtonPressed, "", text_size::kButton, palette::kWhite, nullptr, {0, 0}};
    round.text = "<";
    addButton(p, "RecordsLaterButton", {-width / 2 + 22, y}, round, [q = &panel] { q->Later(); });
    round.text = ">";
    addButton(p, "RecordsEarlierButton", {width / 2 - 22, y}, round, [q = &panel] { q->Earlier(); });
    panel.page = &addLabel(p, "RecordsPage", "", {0, y}, {width - 100, 24}, text_size::kSmall - 1, false,
                           palette::kMuted);
    const float by = -kDicePanel.y / 2 + 46;
    addButton(p, "RecordsFolderButton", {-130, by}, secondary("Open folder"), [u = ui] {
      const std::string& dir = bg::MatchRecorder::recordsDirectory;
      if (!bg::RecordsFolder::Ensure(dir)) {
        eng::logInfo("records: no records folder to open");
        return;
      }
      u->engine().urls().open(bg::RecordsFolder::FileUrl(dir));
    });
    addButton(p, "RecordsCloseButton", {130, by}, primary("Close"), [u = ui, root = d.root] { u->CloseDB(root); });
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    centredDialogs.push_back(d.root);
  }

  // The review of a game (ReviewPanel fills it when the result dialog or the records dialog
  // opens it): the list, and in its place the position of a listed move when it is pressed.
  {
    Dialog d = addDialog(*canvas, "ReviewDialoge", art->dicePanel, art->dim, kDicePanel, band, "Review", centre);
    Node& p = *d.panel;
    auto& panel = d.root->addComponent<ReviewPanel>();
    Node& list = p.createChild("ReviewList");
    list.setRect(eng::RectTransform::centered({0, 0}, kDicePanel));
    panel.list = &list;
    // From the top: the sides' figures, the chart's title with the word on presses beside it,
    // the chart on a band of its own, then the moves, the last clear of Close. Names and moves
    // come from the records: a line too long for the panel is drawn smaller, never past its edge.
    const float width = kDicePanel.x - 60;
    const float bandScaleX = (width + 16) / (kStatsPanel.x - 48);  // the row band's native width
    float y = bodyTop(kDicePanel) - 20;
    for (std::size_t s = 0; s < 2; ++s, y -= 25) {
      panel.summaries[s] = &addLabel(list, "ReviewSide" + std::to_string(s), "", {0, y}, {width, 24}, text_size::kSmall,
                                     true, palette::kInk, eng::TextAlign::Left);
      panel.summaries[s]->shrinkToFit = true;
    }
    const float titleW = width * 0.55f, pressW = width - titleW;
    addLabel(list, "ReviewChartTitle", "Chance of winning of side one after each turn", {-width / 2 + titleW / 2, y},
             {titleW, 20}, text_size::kSmall - 2, false, palette::kMuted, eng::TextAlign::Left)
        .shrinkToFit = true;
    panel.pressHint = &addLabel(list, "ReviewPressHint", "", {width / 2 - pressW / 2, y}, {pressW, 20},
                                text_size::kSmall - 3, false, palette::kMuted, eng::TextAlign::Right);
    panel.pressHint->shrinkToFit = true;
    const eng::Vec2 chartSize{width, 80};
    const float chartY = y - 10 - 4 - chartSize.y / 2;
    addImage(list, "ReviewChartBand", art->tableRowBand, {0, chartY})
        .setLocalScale({bandScaleX, (chartSize.y + 8) / 56.0f, 1});
    addImage(list, "ReviewEven", art->tableRowBand, {0, chartY}).setLocalScale({1.0f, 0.08f, 1});
    Node& chart = list.createChild("ReviewChart");
    chart.setRect(eng::RectTransform::centered({0, chartY}, chartSize));
    panel.chart = &chart;
    panel.dot = art->marker;
    y = chartY - chartSize.y / 2 - 4 - 11;
    // Each listed move is a control: a clear band over its line takes the press and the focus;
    // a soft band behind every other line keeps the lines apart.
    for (std::size_t i = 0; i < ReviewPanel::kLines; ++i, y -= 22) {
      if (i % 2 == 0) {
        panel.bands[i] = &addImage(list, "ReviewMoveBand" + std::to_string(i), art->tableRowBand, {0, y});
        panel.bands[i]->setLocalScale({bandScaleX, 21.0f / 56.0f, 1});
      }
      Node& row = list.createChild("ReviewMove" + std::to_string(i));
      row.setRect(eng::RectTransform::centered({0, y}, {width, 22}));
      row.addComponent<eng::ImageWidget>().color = {0, 0, 0, 0};
      row.addComponent<eng::Button>().onClick = [q = &panel, i] { q->ShowMove(i); };
      panel.lines[i] = &addLabel(row, "ReviewLine" + std::to_string(i), "", {0, 0}, {width, 22}, text_size::kSmall - 2,
                                 false, palette::kInk, eng::TextAlign::Left);
      panel.lines[i]->shrinkToFit = true;
    }
    Node& position = p.createChild("ReviewPosition");
    position.setRect(eng::RectTransform::centered({0, 0}, kDicePanel));
    panel.position = &position;
    // The game's board at half size on the left, in its own units (its checkers and dice are
    // placed by the board's layout), its image as large as on the game screen (the frame and
    // the shadow around it), centred between the title band and Close. The image and the
    // checkers are the game's own when the position is shown (ReviewPanel), so it shows the
    // board and the checkers of the theme in play.
    const float boardScale = 0.5f;
    const BoardLayout layout = makeBoardLayout();
    const float boardX = -kDicePanel.x / 2 + 20 + layout.frame.w * boardScale / 2;
    Node& small = addImage(position, "ReviewBoard", art->boards[0], {boardX, 4});
    small.setRect(eng::RectTransform::centered(
        {boardX, 4}, {layout.frame.w + 2 * kBoardShadowMargin, layout.frame.h + 2 * kBoardShadowMargin}));
    small.setLocalScale({boardScale, boardScale, 1});
    panel.board = &small;
    panel.checkerLooks = {art->checkers[0], art->checkers[1]};
    panel.dieFaces = art->dieFaces;
    panel.gameBoard = board->getComponent<eng::ImageWidget>();
    panel.sideLooks = {ui->DummyTurnshowPlayer1_Img, ui->DummyTurnshowPlayer2_Img};
    // Beside it the turn (one line, smaller when a long name needs it), then the move played,
    // its mark and the best play, each given room for two lines.
    const float textX = -kDicePanel.x / 2 + 20 + layout.frame.w * boardScale + 16;
    const float textW = kDicePanel.x / 2 - 20 - textX;
    float ty = bodyTop(kDicePanel) - 30;
    for (std::size_t k = 0; k < panel.positionLines.size(); ++k) {
      const float h = k == 0 ? 24 : 40;
      if (k > 0) ty -= 6 + h / 2;
      eng::TextLabel& line = addLabel(position, "ReviewPositionLine" + std::to_string(k), "", {textX + textW / 2, ty},
                                      {textW, h}, text_size::kSmall, k == 0, palette::kInk, eng::TextAlign::Left);
      if (k == 0)
        line.shrinkToFit = true;
      else
        line.wrap = true;
      panel.positionLines[k] = &line;
      ty -= h / 2;
    }
    addButton(position, "ReviewBackButton", {textX + textW / 2, ty - 16 - kDialogButton.y / 2}, secondary("Back"),
              [q = &panel] { q->ShowList(); });
    position.setActive(false);
    addButton(p, "ReviewCloseButton", {0, -kDicePanel.y / 2 + 46}, primary("Close"),
              [u = ui, root = d.root] { u->CloseDB(root); });
    recordsPanel->review = &panel;
    recordsPanel->reviewDialog = d.root;
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    // On the board's centre like the result and the records it opens over, so that it covers
    // them whole instead of showing a strip of the one under it.
    centredDialogs.push_back(d.root);
  }

  // The tutor's word on a turn, before Done goes on (TutorCheck opens it): Undo or Keep.
  {
    Dialog d = addDialog(*canvas, "TutorDialoge", art->resetPanel, art->dim, kResetPanel, band, "Tutor", centre);
    // On a node of its own, active all along: the dialog's root is inactive until it opens.
    auto& tutor = logic->createChild("Tutor").addComponent<TutorCheck>();
    tutor.dialog = d.root;
    tutor.manager = manager;
    tutor.ui = ui;
    // The moves named are up to four checkers each (with hits): the text wraps, with room for
    // four lines between the title band and the buttons.
    tutor.text = &addLabel(*d.panel, "TutorText", "", {0, bodyTop(kResetPanel) - 56}, {kResetPanel.x - 40, 96},
                           text_size::kBody, false, palette::kInk);
    tutor.text->wrap = true;
    const float by = -kResetPanel.y / 2 + 46;
    addButton(*d.panel, "TutorUndoButton", {-122, by}, secondary("Undo"), [t = &tutor] { t->Undo(); });
    addButton(*d.panel, "TutorKeepButton", {122, by}, primary("Keep"), [t = &tutor] { t->Keep(); });
    if (manager->DoneButton) manager->DoneButton->getComponent<eng::Button>()->onClick = [t = &tutor] { t->Done(); };
    d.root->getComponent<DialogPop>()->chime = sounds().dialogOpen;
    centredDialogs.push_back(d.root);
  }

  // Reset confirmation.
  {
    Dialog d = addDialog(*canvas, "ResetPlayerPrefabWarningDialoge", art->resetPanel, art->dim, kResetPanel, band,
                         "Reset statistics", centre);
    addLabel(*d.panel, "Text", "Delete every statistic of both modes?\nThis cannot be undone.",
             {0, bodyTop(kResetPanel) - 52}, {kResetPanel.x - 40, 70}, text_size::kBody, false, palette::kInk);
    const float by = -kResetPanel.y / 2 + 46;
    addButton(*d.panel, "YesButton", {-122, by}, secondary("Yes"), [u = ui] { u->ResetPlayerPrePref_Value(); });
    addButton(*d.panel, "NoButton", {122, by}, primary("No"), [u = ui, root = d.root, s = stats.root] {
      u->CloseDB(root);
      u->OpenDB(s);
    });
    ui->ResetPlayerPrefabWarningDialoge = d.root;
    centredDialogs.push_back(d.root);
  }
}

void Builder::buildOverlay() {
  // Over the points and checkers, in the board's own space: the board aids, the last turn's
  // trail and the hint. Nothing of it takes a press.
  Node& overlay = board->createChild("BoardOverlay");
  overlay.setRect(eng::RectTransform::centered({0, 0}, board->size()));
  overlay.addComponent<OverlayOnTop>();

  Node& aidsNode = overlay.createChild("BoardAids");
  aidsNode.setRect(eng::RectTransform::centered({0, 0}, board->size()));
  auto& aids = aidsNode.addComponent<BoardAidMarks>();
  aids.manager = manager;
  for (int id = 0; id < 24; ++id) {
    const PointGeometry& g = L.point(id);
    // In the frame beside the point's base.
    const Vec2 at = local(g.base) - Vec2{0, static_cast<float>(g.direction) * L.frameThickness / 2};
    Node& n = addLabel(aidsNode, "PointNumber" + std::to_string(id), "", at, {g.width, L.frameThickness},
                       kPointNumberText, true, palette::kCream).node();
    n.setActive(false);
    aids.numbers[static_cast<size_t>(id)] = &n;
  }
  for (std::size_t i = 0; i < 26; ++i) {
    Node* d = i < 24 ? spots.points[i] : spots.trays[i - 24];
    aids.destinations[i] = d;
    const auto* pp = d->getComponent<bg::Point_Pipes>();
    // On the marker, at the stack's fifth place (towards the point's tip).
    const eng::Vec3 slot = pp->checkerLocalPosArry[4];
    const Vec2 at = BoardSpots::OriginOn(*board, *d) + Vec2{slot.x, slot.y};
    Node& badge = addImage(aidsNode, "DieValue" + std::to_string(i), art->badge, at);
    addLabel(badge, "Value", "", {0, 0}, {kBadge, kBadge}, kPointNumberText, true, palette::kCream);
    badge.setActive(false);
    aids.badges[i] = &badge;
  }

  Node& trailNode = overlay.createChild("LastTurnTrail");
  trailNode.setRect(eng::RectTransform::centered({0, 0}, board->size()));
  trail = &trailNode.addComponent<TurnTrail>();
  trail->spots = spots;
  trail->manager = manager;
  trail->stripe = art->trailStripe;
  trail->dot = art->trailDot;
  trail->hit = art->hitMark;
  trail->line = lastTurnText;
  trail->mover = lastTurnMover;
  trail->names = plateNames;
  trail->moverLooks = {ui->DummyTurnshowPlayer1_Img, ui->DummyTurnshowPlayer2_Img};

  Node& hintNode = overlay.createChild("HintMarks");
  hintNode.setRect(eng::RectTransform::centered({0, 0}, board->size()));
  hint = &hintNode.addComponent<MoveHint>();
  hint->pipes = pipes;
  hint->checkers = checkers;
  hint->manager = manager;
  hint->board = board;
  hint->rollButton = rollButton;
  hint->ring = art->hintRing;
  hint->target = art->hintTarget;
  hintButton->getComponent<eng::Button>()->onClick = [h = hint] { h->Show(); };

  auto& keys = uiNode->addComponent<KeyboardPlay>();
  keys.manager = manager;
  keys.pipes = pipes;
  keys.board = board;
  keys.rollButton = rollButton;
  keys.doneButton = manager->DoneButton;
  keys.undoButton = manager->UndoButton;
  keys.doubleButton = manager->DoubleButton;
  keys.resignButton = manager->ResignButton;
  keys.hint = hint;

  pips = &uiNode->addComponent<PipCountPlates>();
  pips->pipes = pipes;
  pips->checkers = checkers;
  pips->board = board;
  pips->labels = pipLabelsOut;
}

void Builder::build() {
  Node& root = scene.root();

  Node& camNode = root.createChild("Main Camera");
  auto& cam = camNode.addComponent<eng::Camera>();
  cam.background = eng::Color::rgb8(12, 16, 14);
  cam.orthographicSize = 360;  // the world holds only the background, in 720-unit screens
  camNode.addComponent<eng::AudioListener>();

  Node& bgNode = root.createChild("GamePlayBg");
  auto& bgSprite = bgNode.addComponent<eng::SpriteRenderer>();
  bgSprite.sprite = art->backgrounds[0];
  bgSprite.pixelsPerUnit = 1;
  auto& cover = bgNode.addComponent<BackgroundCover>();
  cover.camera = &cam;
  cover.artWidth = kBackgroundWidth;
  cover.artHeight = kBackgroundHeight;

  root.createChild("MySounds").addComponent<eng::AudioSource>();

  logic = &root.createChild("Logic");
  managerNode = &logic->createChild("GamePlayManager");
  checkerNode = &logic->createChild("CheckersController");
  pipeNode = &logic->createChild("PipeController");
  uiNode = &logic->createChild("UIController");
  pipes = &pipeNode->addComponent<bg::Pipe_PointsController>();
  checkers = &checkerNode->addComponent<bg::CheckerController>();
  ui = &uiNode->addComponent<bg::UIGamePlay_Controller>();

  // The board canvas first, so the UI canvas (top controls, dialogs) draws and takes presses
  // over it.
  Node& bc = root.createChild("BoardCanvas");
  bc.addComponent<eng::Canvas>();
  auto& boardScaler = bc.addComponent<eng::CanvasScaler>();
  boardScaler.referenceResolution = {1280, 720};
  boardScaler.matchWidthOrHeight = kBoardCanvasMatch;
  boardCanvas = &bc;

  Node& cv = root.createChild("Canvas");
  cv.addComponent<eng::Canvas>();
  auto& uiScaler = cv.addComponent<eng::CanvasScaler>();
  uiScaler.referenceResolution = {1280, 720};
  uiScaler.matchWidthOrHeight = kUiCanvasMatch;
  canvas = &cv;

  buildBoard();
  // The manager goes after the board so its fields can point at what was just built; its
  // creation hook runs only once the whole scene stands.
  manager = &managerNode->addComponent<bg::GamePlayManager_Backgammon>();
  pipes->GamePlayManager_Backgammon_Script = manager;
  assist->manager = manager;
  manager->checkerController_obMnager = checkerNode;
  manager->PointsController_ObjManager = pipeNode;
  manager->Gamplay_UIObj = uiNode;
  buildDice();
  buildTopPanel();
  buildDialogs();
  if (bg::MatchPlay::length > 0) buildMatch();
  buildOverlay();

  ui->DialoOpenSound = sounds().dialogOpen;
  ui->Board = board;
  ui->GamePlayBg = &bgNode;
  ui->BoardSprite = art->boards;
  ui->BackgroundSp = art->backgrounds;
  ui->DiceDumSprite.assign(art->checkers.begin(), art->checkers.end());

  auto& fit = cv.addComponent<bg::CameraMultiResolution>();
  fit.canvas1 = &boardScaler;
  fit.canvas2 = &uiScaler;
  fit.BoardObj = board;
  fit.TopPanel = topPanel;
  fit.BackBtn = menuButton;
  fit.DiceRoollBtn = rollButton;
  fit.IsGamePlayScreen = true;
  fit.neverSleep = true;  // a game in progress keeps the screen on
  // After the table: the shapes it does not list, and the dialogs on the board.
  auto& boardFit = cv.addComponent<BoardFit>();
  boardFit.boardScaler = &boardScaler;
  boardFit.uiScaler = &uiScaler;
  boardFit.board = board;
  boardFit.frameSize = {L.frame.w, L.frame.h};
  boardFit.shadow = kBoardShadowMargin;
  boardFit.below = kLastTurnGap + kLastTurnHeight;  // the last turn's line goes with the board
  boardFit.topBand = kTopBand;
  {
    // What the corner controls cover: the plates from the top left, the menu and hint buttons
    // from the top right (shadows included).
    const eng::Vec2 panel = topPanel->size();
    const float panelTop = kTopBand - kTopPanelPos.y - panel.y / 2;
    boardFit.leftCorner = {kTopPanelPos.x + panel.x / 2 + kButtonShadowMargin, panelTop + panel.y + kButtonShadowMargin};
    const float button = ui_size::kPanelButton / 2 + kButtonShadowMargin;
    boardFit.rightCorner = {-kMenuButtonPos.x + ui_size::kPanelButton + 10 + button,
                            kTopBand - kMenuButtonPos.y + button};
  }
  boardFit.centred = centredDialogs;
  boardFit.onLeftHalf = sideDialogs;
  boardFit.leftHalfCentre = local(L.leftHalf.center());
  // Fitted before the first frame too, so the first picture is already right.
  if (eng::Engine* e = eng::Engine::current()) {
    fit.Apply(e->screen().width(), e->screen().height());
    boardFit.Apply(e->screen().width(), e->screen().height());
    cover.Apply(static_cast<float>(e->screen().width()), static_cast<float>(e->screen().height()));
  }
}

}  // namespace

float gameBoardCanvasScale(int w, int h) {
  if (w <= 0 || h <= 0) return 1;
  const auto* row = bg::CameraMultiResolution::GameTableRow(bg::CameraMultiResolution::RatioHundredths(w, h));
  const float match = row && row->canvas1Match ? *row->canvas1Match : kBoardCanvasMatch;
  return eng::CanvasScaler::scaleFor({1280, 720}, match, static_cast<float>(w), static_cast<float>(h));
}

void buildGameScene(eng::Scene& scene) {
  eng::Engine* eng = eng::Engine::current();
  const int sw = eng ? eng->screen().width() : 1280;
  const int sh = eng ? eng->screen().height() : 720;
  // The art is painted at the board canvas's scale: the board, checkers and dice are the bulk
  // of the picture; the UI kit is shown within a fifth of that scale.
  // Whether this game is part of a match decides which controls the scene has.
  if (eng) bg::KeptGame::ChooseMatchLength(eng->prefs(), bg::AppController_BackGammon::gamePlayMode);
  Builder b{scene, gameArtFor(gameBoardCanvasScale(sw, sh))};
  b.build();
  ensureSurvivors(scene);
}

}  // namespace content
