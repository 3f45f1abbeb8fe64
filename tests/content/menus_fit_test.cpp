// The menu scenes fitted to the window shapes of the ratio table and to two it does not list:
// on every one, in every state a player meets (the splash, the main menu, its consent prompt
// and rating dialog, both pages of the mode-selection screen), the controls and the texts stay
// inside the window, no control or text covers another, every label's text, measured with the
// real font, fits its box, and a label on a control stays on the control's face.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/mode_selection_scene.h"
#include "game/scene_index.h"
#include "platform/input/button.h"
#include "platform/input/scroll_view.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "support/real_scenes.h"

namespace {

namespace Scene = bg::SceneIndex;
using eng::Rect;

struct SizeCase {
  const char* name;
  int w, h;
};

enum class View { Splash, MainMenu, ConsentPrompt, RatingDialog, ModesPage, OptionsPage };

struct ViewCase {
  const char* name;
  View view;
};

struct FitCase {
  ViewCase view;
  SizeCase size;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.view.name << " at " << c.size.w << "x" << c.size.h; }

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
Rect onScreen(const eng::Node& n, float inset = 0) {
  Rect r = n.localRect();
  r = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
  return eng::screenBounds(n, r, eng::canvasOf(n));
}
bool within(const eng::Node& n, const eng::Node& ancestor) {
  for (const eng::Node* p = &n; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// One thing on screen the checks look at: a control's face, or the ink of a text.
struct Piece {
  const eng::Node* node;
  std::string what;
  Rect rect;
};

struct FittedMenus : testing_support::RealScenes {
  int w, hgt;
  FittedMenus(const SizeCase& s) : w(s.w), hgt(s.h) {
    h.renderer.setSize(w, hgt);
    h.screen.setSize(w, hgt);
  }
  bool inWindow(const Rect& r) const { return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= hgt + 0.5f; }

  // Brings the scene into the state and returns the node whose controls and texts are checked.
  eng::Node& show(View v) {
    switch (v) {
      case View::Splash:
        h.engine->loadScene(Scene::Splash);
        h.step(60);  // the veil has lifted
        return node("Canvas");
      case View::ConsentPrompt:
        h.engine->loadScene(Scene::MainMenu);
        h.step(30);
        return node("ConsentPrompt");
      case View::MainMenu:
      case View::RatingDialog:
        h.prefs->setInt("Accepted", 1);
        h.engine->loadScene(Scene::MainMenu);
        h.step(60);  // past the intro and the buttons' pop
        if (v == View::MainMenu) return node("Canvas");
        node("RateUsDialoge").setActive(true);
        h.step(30);
        return node("RateUsDialoge");
      case View::ModesPage:
      case View::OptionsPage:
        h.engine->loadScene(Scene::ModeSelection);
        h.step(2);
        if (v == View::OptionsPage) {
          node("ScrollView").getComponent<eng::ScrollView>()->setContentPosition({content::kSecondPageX, 0});
          h.step();
        }
        return node("Canvas");
    }
    return node("Canvas");
  }
};

class MenuShape : public ::testing::TestWithParam<FitCase> {};

TEST_P(MenuShape, ControlsAndTextsStayInsideApartAndInTheirBoxes) {
  const FitCase& c = GetParam();
  FittedMenus m(c.size);
  eng::Node& root = m.show(c.view.view);
  std::unique_ptr<eng::SdlRenderer> fonts = eng::SdlRenderer::offscreen(64, 64);
  if (!fonts) GTEST_SKIP() << "no off-screen renderer";

  // The page out of view is clipped away: nothing on it counts.
  const eng::Node* hidden = nullptr;
  const eng::Node* viewport = nullptr;
  if (c.view.view == View::ModesPage || c.view.view == View::OptionsPage) {
    hidden = &m.node(c.view.view == View::ModesPage ? "OptionsPage" : "ModesPage");
    viewport = &m.node("ScrollView");
  }
  const float bm = content::kButtonShadowMargin;
  std::vector<Piece> pieces;
  int labels = 0;
  std::vector<eng::Node*> stack{&root};
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
    if (!n->activeInHierarchy() || (hidden && n == hidden)) continue;
    for (std::size_t i = 0; i < n->childCount(); ++i) stack.push_back(n->child(i));
    const bool dialogBelow = c.view.view == View::MainMenu && n->name == "DialogCanvas";
    if (dialogBelow) continue;
    if (n->getComponent<eng::Button>()) {
      // Controls drawn only as a transparent hit area (the consent toggle) are covered by
      // their own box and text.
      const auto* img = n->getComponent<eng::ImageWidget>();
      if (img && img->color.a == 0) continue;
      const Rect face = onScreen(*n, bm);
      pieces.push_back({n, n->name, face});
      continue;
    }
    auto* label = n->getComponent<eng::TextLabel>();
    if (!label || label->text.empty()) continue;
    ++labels;
    const float k = eng::canvasOf(*n)->scaleFactor() * n->localToWorld().scale().y;
    const Rect box = onScreen(*n);
    const eng::Vec2 size = fonts->measureText(label->text, {label->fontSize * k, label->bold, label->align});
    EXPECT_LE(size.x, box.w + 0.5f) << n->parent()->name << "/" << n->name << ": \"" << label->text << "\" is "
                                     << size.x << " px in a box of " << box.w;
    EXPECT_LE(size.y, box.h + 0.5f) << n->parent()->name << "/" << n->name << ": \"" << label->text << "\" is "
                                     << size.y << " px tall in " << box.h;
    // Where the ink is: the text's own extent placed in its box as the label aligns it.
    float x = box.x + (box.w - size.x) / 2;
    if (label->align == eng::TextAlign::Left) x = box.x;
    if (label->align == eng::TextAlign::Right) x = box.x + box.w - size.x;
    const Rect ink{x, box.y + (box.h - size.y) / 2, size.x, size.y};
    // A label on a control is the control's own, on its face.
    const eng::Node* owner = nullptr;
    for (const eng::Node* p = n->parent(); p && p != &root; p = p->parent())
      if (p->getComponent<eng::Button>()) owner = p;
    if (owner) {
      const auto* img = owner->getComponent<eng::ImageWidget>();
      if (!(img && img->color.a == 0)) {
        EXPECT_TRUE(contains(onScreen(*owner, bm), ink)) << owner->name << "/" << n->name << ": \"" << label->text
                                                         << "\" " << str(ink) << " off the face " << str(onScreen(*owner, bm));
      }
      continue;
    }
    // A title's soft shadow lies under its title by design.
    if (n->name.size() > 6 && n->name.compare(n->name.size() - 6, 6, "Shadow") == 0) continue;
    pieces.push_back({n, "\"" + label->text + "\"", ink});
  }
  EXPECT_GT(labels, 0) << "the walk found no text";
  ASSERT_GE(pieces.size(), 2u);
  // The options page holds the four stored choices too, each checked like the rest.
  if (c.view.view == View::OptionsPage) {
    for (const char* name : {"ComputerLevelSwitch", "PointNumbersSwitch", "DieValuesSwitch", "StandardRulesSwitch"}) {
      EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.what == name; }))
          << name << " is not among the checked controls";
    }
  }

  for (const Piece& p : pieces) {
    EXPECT_TRUE(m.inWindow(p.rect)) << p.what << " " << str(p.rect) << " leaves the " << c.size.w << "x" << c.size.h
                                    << " window";
    if (viewport && within(*p.node, *viewport)) {
      EXPECT_TRUE(contains(onScreen(*viewport), p.rect)) << p.what << " " << str(p.rect) << " is cut off by the page's viewport "
                                                         << str(onScreen(*viewport));
    }
  }
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece& a = pieces[i];
      const Piece& b = pieces[j];
      if (within(*a.node, *b.node) || within(*b.node, *a.node)) continue;
      EXPECT_FALSE(overlap(a.rect, b.rect)) << a.what << " " << str(a.rect) << " overlaps " << b.what << " " << str(b.rect);
    }
  // A dialog's panel shows whole.
  if (c.view.view == View::ConsentPrompt || c.view.view == View::RatingDialog) {
    const Rect panel = onScreen(*root.child(0), content::kPanelShadowMargin);
    EXPECT_TRUE(m.inWindow(panel)) << "panel " << str(panel);
  }
}

const ViewCase kViews[] = {{"Splash", View::Splash},
                           {"MainMenu", View::MainMenu},
                           {"ConsentPrompt", View::ConsentPrompt},
                           {"RatingDialog", View::RatingDialog},
                           {"ModeSelectionModesPage", View::ModesPage},
                           {"ModeSelectionOptionsPage", View::OptionsPage}};
const SizeCase kSizes[] = {{"FourByThree1024x768", 1024, 768},       {"FiveByThree800x480", 800, 480},
                           {"SixteenByTen1280x800", 1280, 800},
                           {"SixteenByNine1280x720", 1280, 720},     {"EighteenByNine2160x1080", 2160, 1080},
                           {"NineteenAndAHalfByNine2340x1080", 2340, 1080}, {"TwentyByNine2400x1080", 2400, 1080},
                           {"Square800x800", 800, 800},              {"UltraWide3440x1440", 3440, 1440}};

std::vector<FitCase> allCases() {
  std::vector<FitCase> out;
  for (const ViewCase& v : kViews)
    for (const SizeCase& s : kSizes) out.push_back({v, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuShape, ::testing::ValuesIn(allCases()), [](const auto& info) {
  return std::string(info.param.view.name) + "At" + info.param.size.name;
});

// A window resized from 4:3 to 16:9 and back is fitted again each time from the scene's own
// layout: the level-selection rule of the mode screen holds only while the window is 4:3.
TEST(MenuFit, TheModeScreenIsFittedAgainOnEveryResize) {
  FittedMenus m({"FourByThree", 1024, 768});
  m.show(View::ModesPage);
  const eng::Canvas* cv = eng::canvasOf(m.node("PlayButton"));
  EXPECT_NEAR(cv->scaleFactor(), 1024.0f / 1280.0f, 1e-3f) << "at 4:3 the canvas matches the width";
  EXPECT_NEAR(eng::Camera::main()->orthographicSize, 4.71f, 1e-4f);
  m.h.renderer.setSize(1280, 720);
  m.h.screen.setSize(1280, 720);
  m.h.step(2);  // the frame that notices the new size, and the one laid out with its fit
  EXPECT_NEAR(cv->scaleFactor(), 1.0f, 1e-3f);
  EXPECT_NEAR(eng::Camera::main()->orthographicSize, 360.0f, 1e-3f);
  m.h.renderer.setSize(1024, 768);
  m.h.screen.setSize(1024, 768);
  m.h.step(2);
  EXPECT_NEAR(cv->scaleFactor(), 1024.0f / 1280.0f, 1e-3f);
}

// A square window, which the table does not list, keeps the 960 units the menus need across.
TEST(MenuFit, ASquareWindowKeepsTheMenusWholeWidth) {
  FittedMenus menu({"Square", 800, 800});
  menu.show(View::MainMenu);
  EXPECT_NEAR(eng::canvasOf(menu.node("PlayButton"))->scaleFactor(), 800.0f / 960.0f, 1e-3f);
}

// A window just narrower than 4:3 whose ratio still rounds to 1.33 is the table's 4:3 row: the
// main menu's canvases match the height there, as the table says, and are not refitted to the
// width as a narrower window's are.
TEST(MenuFit, AWindowJustNarrowerThanFourByThreeThatRoundsToItFollowsTheTable) {
  FittedMenus menu({"AlmostFourByThree", 1331, 1000});
  menu.show(View::MainMenu);
  EXPECT_NEAR(eng::canvasOf(menu.node("PlayButton"))->scaleFactor(), 1000.0f / 720.0f, 1e-4f);
  FittedMenus narrower({"JustBelowTheTable", 1324, 1000});
  narrower.show(View::MainMenu);
  EXPECT_NEAR(eng::canvasOf(narrower.node("PlayButton"))->scaleFactor(), 1324.0f / 960.0f, 1e-4f);
}

}  // namespace
