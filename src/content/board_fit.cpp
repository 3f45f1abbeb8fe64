#include "content/board_fit.h"

#include <algorithm>

#include "content/menu_fit.h"
#include "platform/engine.h"
#include "ui/camera_multi_resolution.h"

namespace content {

namespace {
constexpr eng::Vec2 kReference{1280, 720};
constexpr float kBannerShare = 1.0f / 8.0f;  // the bottom eighth stays free for the banner
constexpr float kEdge = 4;                   // pixels kept between a fitted board and the window

bool inside(const eng::Rect& r, float w, float h) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f;
}
}  // namespace

BoardFit::Fit BoardFit::fitFor(int wi, int hi, float boardMatch, float uiMatch, eng::Vec2 boardPos) const {
  Fit f;
  f.uiMatch = uiMatch;
  f.boardPos = boardPos;
  if (wi <= 0 || hi <= 0) return f;
  if (bg::CameraMultiResolution::GameTableRow(bg::CameraMultiResolution::RatioHundredths(wi, hi))) return f;
  const float w = static_cast<float>(wi), h = static_cast<float>(hi);
  if (w / eng::CanvasScaler::scaleFor(kReference, uiMatch, w, h) < minUiWidth - 0.01f)
    f.uiMatch = MenuFit::narrowMatch(w, h, minUiWidth);
  const float u = eng::CanvasScaler::scaleFor(kReference, f.uiMatch, w, h);
  const float s = eng::CanvasScaler::scaleFor(kReference, boardMatch, w, h);

  const eng::Rect frame{w / 2 + boardPos.x * s - frameSize.x / 2 * s, h / 2 - boardPos.y * s - frameSize.y / 2 * s,
                        frameSize.x * s, frameSize.y * s};
  const eng::Rect left{0, 0, leftCorner.x * u, leftCorner.y * u};
  const eng::Rect right{w - rightCorner.x * u, 0, rightCorner.x * u, rightCorner.y * u};
  const float bottom = h * (1 - kBannerShare);
  if (inside(frame, w, h) && frame.y + frame.h + below * s <= bottom + 0.5f && !frame.overlaps(left) && !frame.overlaps(right))
    return f;

  // Shrink (never grow) to fit whole, shadow included, between the top band and the strip.
  const float top = topBand * u;
  const float availW = w - 2 * kEdge, availH = bottom - top - 2 * kEdge;
  const float tall = frameSize.y + std::max(2 * shadow, shadow + below);
  const float k = std::clamp(std::min(availW / ((frameSize.x + 2 * shadow) * s), availH / (tall * s)), 0.05f, 1.0f);
  f.boardScale = k;
  // Centred in the room, what goes under the frame included (board canvas units at the new scale).
  const float lift = (std::max(shadow, below) - shadow) / 2;
  f.boardPos = {0, (h / 2 - (top + bottom) / 2) / (s * k) + lift};
  f.moved = true;
  return f;
}

void BoardFit::Apply(int w, int h) {
  appliedW_ = w;
  appliedH_ = h;
  if (!boardScaler || !uiScaler || !board) return;
  const eng::Vec3 p = board->localPosition();
  const Fit f = fitFor(w, h, boardScaler->matchWidthOrHeight, uiScaler->matchWidthOrHeight, {p.x, p.y});
  uiScaler->matchWidthOrHeight = f.uiMatch;
  // The board canvas itself is scaled (through its reference size, which the table never
  // touches), so everything on it, the dice's sprites included, shrinks alike.
  boardScaler->referenceResolution = {kReference.x / f.boardScale, kReference.y / f.boardScale};
  if (f.moved) board->setLocalPosition({f.boardPos.x, f.boardPos.y, 0});
  placeDialogs(w, h, f, boardScaler->matchWidthOrHeight);
}

void BoardFit::placeDialogs(int wi, int hi, const Fit& f, float boardMatch) {
  if (wi <= 0 || hi <= 0) return;
  const float w = static_cast<float>(wi), h = static_cast<float>(hi);
  const float s = eng::CanvasScaler::scaleFor(kReference, boardMatch, w, h) * f.boardScale;
  const float u = eng::CanvasScaler::scaleFor(kReference, f.uiMatch, w, h);
  // Board-local points to UI canvas units (both canvases are centred on the window).
  auto toUi = [&](eng::Vec2 local) {
    const eng::Vec2 canvasPoint{f.boardPos.x + local.x, f.boardPos.y + local.y};
    return eng::Vec2{canvasPoint.x * s / u, canvasPoint.y * s / u};
  };
  const float halfW = w / (2 * u), halfH = h / (2 * u), stripTop = -halfH + h * kBannerShare / u;
  auto place = [&](eng::Node* root, eng::Vec2 at) {
    if (!root || root->childCount() == 0) return;
    eng::Node& panel = *root->child(0);
    if (!panel.hasRect()) return;
    eng::RectTransform r = panel.rect();
    const eng::Vec2 half{r.sizeDelta.x / 2, r.sizeDelta.y / 2};
    // Inside the window and above the strip; a panel larger than the room stays centred on it.
    auto clampTo = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2; };
    at.x = clampTo(at.x, -halfW + half.x, halfW - half.x);
    at.y = clampTo(at.y, stripTop + half.y, halfH - half.y);
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.anchoredPosition = at;
    panel.setRect(r);
  };
  for (eng::Node* d : centred) place(d, toUi({0, 0}));
  for (eng::Node* d : onLeftHalf) place(d, toUi(leftHalfCentre));
}

void BoardFit::start() {
  eng::Screen& sc = engine().screen();
  Apply(sc.width(), sc.height());
}

void BoardFit::update(float) {
  eng::Screen& sc = engine().screen();
  if (sc.width() != appliedW_ || sc.height() != appliedH_) Apply(sc.width(), sc.height());
}

}  // namespace content
