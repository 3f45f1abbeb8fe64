/*
 * Adapts canvases, camera, board and controls to the screen's shape by looking up its ratio in
 * hundredths. start, and update on a size change, call Apply, which records the scene's own values
 * (Remember), puts them back (Restore) and only then lets the flagged rules write. That order
 * matters: Restore reads own_, which Remember fills, and rules run before it would be undone.
 */
#include "ui/camera_multi_resolution.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "ui/round_half_even.h"

namespace bg {
namespace {

using Row = CameraMultiResolution::GameRow;
using eng::Vec2;

// Tall phone shapes move the board and the three controls; 4:3 and 16:10 only widen canvas2.
const std::array<Row, 7> kGameTable{{
    {133, {}, 0.0f, {}, {}, {}, {}},
    {160, {}, 0.0f, {}, {}, {}, {}},
    {178, {}, {}, 63.0f, {}, {}, {}},
    {200, 0.523f, {}, 45.0f, Vec2{98, 55}, Vec2{-100, 48}, {}},
    {211, 1.0f, 1.0f, {}, Vec2{178, 72}, Vec2{-185, 69}, Vec2{480, 60}},
    {217, 1.0f, 0.463f, {}, Vec2{178, 72}, Vec2{-185, 69}, Vec2{480, 60}},
    {222, 1.0f, 0.209f, {}, Vec2{178, 72}, Vec2{-185, 69}, Vec2{480, 60}},
}};

// A missing node, or one without a rect, reads as zero; setAnchored skips such a node, so the zero
// is not written to it.
Vec2 anchoredOf(const eng::Node* n) {
  const eng::RectTransform* r = n ? n->rectOrNull() : nullptr;
  return r ? r->anchoredPosition : Vec2{0, 0};
}

void setAnchored(eng::Node* n, Vec2 p) {
  if (n && n->hasRect()) n->rect().anchoredPosition = p;
}

std::string ratioText(int ratio100) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", ratio100 / 100.0);
  std::string s = buf;
  // Written as the number it is: 2.17, 1.6, 2.
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the stripping above, so 0 goes from "0.00" to "0." and ends as "0", not as
  // empty text.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

int CameraMultiResolution::RatioHundredths(int w, int h) {
  if (h == 0) return 0;
  // 2340 x 1080 gives 216.67 and so the listed 217; 1700 x 800 gives exactly 212.5, which goes to
  // the even 212 and has no row.
  return static_cast<int>(roundHalfEven(static_cast<double>(w) / static_cast<double>(h) * 100.0));
}

const CameraMultiResolution::GameRow* CameraMultiResolution::GameTableRow(int ratio100) {
  for (const Row& r : kGameTable)
    if (r.ratio100 == ratio100) return &r;
  return nullptr;
}

void CameraMultiResolution::Remember() {
  // The camera is the main one of the scene that is running: before the first frame that may
  // still be the previous scene's, so its size is taken (again) once it is this scene's.
  if (isLevelSelection)
    if (eng::Camera* cam = eng::Camera::main(); cam && cam != camera_.get()) {
      // Reached only for a camera not yet recorded: reading the same one again could store the
      // 4.71 that Apply wrote.
      camera_ = cam->weakAs<eng::Camera>();
      cameraSize_ = cam->orthographicSize;
    }
  // Taken once only, or a resize would record values a table had already written.
  if (own_) return;
  Own o;
  if (canvas1) o.canvas1Match = canvas1->matchWidthOrHeight;
  if (canvas2) o.canvas2Match = canvas2->matchWidthOrHeight;
  if (BoardObj) o.board = BoardObj->localPosition();
  o.topPanel = anchoredOf(TopPanel);
  o.backBtn = anchoredOf(BackBtn);
  o.diceRollBtn = anchoredOf(DiceRoollBtn);
  own_ = o;
}

void CameraMultiResolution::Restore() {
  const Own& o = *own_;
  if (canvas1) canvas1->matchWidthOrHeight = o.canvas1Match;
  if (canvas2) canvas2->matchWidthOrHeight = o.canvas2Match;
  if (eng::Camera* cam = camera_.get()) cam->orthographicSize = cameraSize_;
  if (BoardObj) BoardObj->setLocalPosition(o.board);
  setAnchored(TopPanel, o.topPanel);
  setAnchored(BackBtn, o.backBtn);
  setAnchored(DiceRoollBtn, o.diceRollBtn);
}

void CameraMultiResolution::Apply(int w, int h) {
  Remember();
  Restore();
  // Stored even when no table lists the ratio, so update does not call Apply again every frame.
  appliedW_ = w;
  appliedH_ = h;
  const int r = RatioHundredths(w, h);
  eng::logDebug("Screen Size = " + ratioText(r));
  if (isLevelSelection) {
    eng::logDebug(ratioText(r));
    if (r == 133) {
      if (eng::Camera* cam = camera_.get()) cam->orthographicSize = 4.71f;
      if (canvas1) canvas1->matchWidthOrHeight = 0;
    }
  }
  // The flags do not exclude each other; where two rules write the same canvas, the later one
  // wins.
  if (ISMainScreen) MainScreenFun(r);
  if (IsGamePlayScreen) GameScreen(r);
  // The builder may call this before the scene is live: reach the screen through the engine
  // that is building it.
  if (eng::Engine* e = eng::Engine::current())
    e->screen().setSleepTimeout(neverSleep ? eng::SleepTimeout::NeverSleep : eng::SleepTimeout::SystemSetting);
}

void CameraMultiResolution::MainScreenFun(int r) {
  // Both canvases must be present, otherwise neither changes. 1280 x 768 gives 167.
  if ((r == 133 || r == 167 || r == 160) && canvas1 && canvas2) {
    canvas1->matchWidthOrHeight = 1;
    canvas2->matchWidthOrHeight = 1;
  }
}

void CameraMultiResolution::GameScreen(int r) {
  const Row* row = GameTableRow(r);
  if (!row) return;
  if (row->canvas1Match && canvas1) canvas1->matchWidthOrHeight = *row->canvas1Match;
  // The test is for presence, not for zero: row 133 holds 0.0 here and sets it, while the empty
  // field of row 178 is skipped.
  if (row->canvas2Match && canvas2) canvas2->matchWidthOrHeight = *row->canvas2Match;
  if (row->boardY && BoardObj) {
    const eng::Vec3 p = BoardObj->localPosition();
    // x stays and z becomes 0; the scene's own z returns with the next Restore.
    BoardObj->setLocalPosition({p.x, *row->boardY, 0});
  }
  if (row->topPanel) setAnchored(TopPanel, *row->topPanel);
  if (row->backBtn) setAnchored(BackBtn, *row->backBtn);
  if (row->diceRollBtn) setAnchored(DiceRoollBtn, *row->diceRollBtn);
}

void CameraMultiResolution::start() {
  eng::Screen& sc = engine().screen();
  // Runs even if the builder already applied this size, because the main camera may only now be
  // this scene's.
  Apply(sc.width(), sc.height());
}

void CameraMultiResolution::update(float) {
  eng::Screen& sc = engine().screen();
  if (sc.width() != appliedW_ || sc.height() != appliedH_) Apply(sc.width(), sc.height());
}

}  // namespace bg
