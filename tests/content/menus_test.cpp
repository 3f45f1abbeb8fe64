// The screens before a game, through the real scenes on the headless engine: the splash, the
// main menu with its prompts, the mode-selection screen with its cards, switches, pages and
// dots, the way into a game and back, the menu music across scene changes, and what a new run
// keeps and forgets. Presses go through the controls as a player's would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/mode_selection_scene.h"
#include "content/privacy_page.h"
#include "content/scenes.h"
#include "content/sound/menu_music.h"
#include "content/survivors.h"
#include "game/app_controller_back_gammon.h"
#include "game/computer_player.h"
#include "game/rules_option.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/audio/audio_source.h"
#include "platform/input/button.h"
#include "platform/input/hit_area.h"
#include "platform/input/scroll_view.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "support/harness.h"
#include "support/real_scenes.h"
#include "ui/bg_music_on_off.h"
#include "ui/board_aids.h"
#include "ui/circle_tap_movement.h"
#include "ui/quit_app.h"
#include "ui/rotationray.h"
#include "ui/scene_fader.h"
#include "ui/sound_btn_on_off.h"
#include "ui/splash.h"
#include "ui/ui_controller_back_gammon.h"
#include "ui/ui_game_play_controller.h"

namespace {

using App = bg::AppController_BackGammon;
namespace Scene = bg::SceneIndex;
using testing_support::Harness;

// Built from the same application id macro as the build itself, so a changed id changes what the
// rating tests expect of the opened address.
const std::string kStorePage = std::string("market://details?id=") + BG_APP_ID;

// Each test builds its own as a local, so the engine, the screen, the preferences store and the
// recorded sounds, events and addresses are reached through `h` of that one object. The helpers
// come in two kinds: those that drive the scenes through input and frames, and those that only
// look.
struct Menus : testing_support::RealScenes {
  // The screen and the renderer are told the same size, so what is laid out and what is drawn
  // agree. Tests pass other sizes where the width matters, such as 5120 by 1440 to get the
  // neighbouring page inside the window.
  explicit Menus(int w = 1280, int hgt = 720) {
    h.screen.setSize(w, hgt);
    h.renderer.setSize(w, hgt);
  }

  // Jumps straight to a scene and runs one frame. Nothing that the screens on the usual way would
  // have done has happened then, so a test that needs consent or a mode must see to it itself.
  void start(int index) {
    h.engine->loadScene(index);
    h.step();
  }
  int scene() const { return h.engine->activeSceneIndex(); }
  // A node that does not exist and a node that is hidden both give false. A test that must tell
  // the two apart has to look the node up as well.
  bool shown(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    return n && n->activeInHierarchy();
  }
  // A frame first, so that a scene loaded by the last press has laid out its canvas.
  void tap(const std::string& name) {
    h.step();
    h.tapNode(node(name));
  }
  // Press and release get a frame each. Without the release frame the key would still be down when
  // the next call presses it, and two calls in a row would not count as two presses.
  void back() {
    h.engine->input().pushBack(true);
    h.step();
    h.engine->input().pushBack(false);
    h.step();
  }
  // The order matters: the accept button is not interactable until the toggle is ticked. The
  // toggle flips, so this expects it to be unticked when called.
  void acceptConsent() {
    tap("ConsentToggle");
    tap("AcceptButton");
  }
  // The main menu with its buttons on screen (consent given if it was asked for).
  void openMainMenu() {
    // Consent is asked for only while the store holds no acceptance, hence the check: after a
    // relaunch over the same store the prompt does not come. The 0.7 seconds let the intro finish,
    // since the play button is hidden until then.
    start(Scene::MainMenu);
    if (shown("ConsentPrompt")) acceptConsent();
    h.advance(0.7f);
  }
  // Goes the player's way, through the main menu's play button, so the side effects of that press
  // are in force too: `App::adsMainMenu` is already true here. The function has to return void
  // because ASSERT_EQ leaves it with a bare return.
  void openModeSelection() {
    openMainMenu();
    tap("PlayButton");
    h.step();
    ASSERT_EQ(scene(), Scene::ModeSelection);
  }
  // A new launch: a fresh engine and fresh statics over the same preferences store.
  void relaunch() {
    // The old engine goes first, so that no component of the old run is alive when the statics are
    // put back. Every node, component or controller reference taken before this call is dead
    // afterwards and must be fetched again; `h.prefs` is left alone and carries the stored choices
    // over.
    h.engine.reset();
    bg::resetAllStatics();
    eng::Services s = h.serviceSet();
    s.renderer = &h.renderer;
    h.engine = std::make_unique<eng::Engine>(s);
    // Only the table is set, no scene is loaded. The caller can therefore look at the bare statics
    // first and must call `start` before it looks for a node.
    h.engine->setScenes(content::makeSceneTable({}));
  }
  // The node must exist in the present scene and carry an ImageWidget. The reference points into
  // the live widget, so it shows later changes and lasts no longer than the scene.
  const eng::ImageRef& imageOf(const std::string& name) { return node(name).getComponent<eng::ImageWidget>()->image; }
  eng::Color colourOf(const std::string& name) { return node(name).getComponent<eng::ImageWidget>()->color; }
  bool ringTurns(const std::string& name) { return node(name).getComponent<bg::rotationray>()->enabled(); }
  // Fetched anew on each call, because every load of the mode screen builds another controller. It
  // holds for the mode screen only: in the game, the node of this name carries a
  // UIGamePlay_Controller instead.
  bg::UI_ControllerBackGammon& controller() { return *node("UIController").getComponent<bg::UI_ControllerBackGammon>(); }
  // 300 with the first page in view, falling towards `content::kSecondPageX` as the content moves
  // left to the second.
  float scrollX() { return node("ScrollContent").rect().anchoredPosition.x; }
  bool recorded(const std::string& event) {
    const auto& ev = h.analytics.events;
    return std::find(ev.begin(), ev.end(), event) != ev.end();
  }
  // Counts the starts recorded so far, not what is sounding now. That is how a restart shows up:
  // music that merely went on keeps the count at 1, and music stopped and started again makes it
  // 2.
  int plays(const std::string& clip) {
    return static_cast<int>(std::count_if(h.audio.plays.begin(), h.audio.plays.end(),
                                          [&](const auto& p) { return p.clip == clip; }));
  }
};

// Compares exactly, alpha included. That works because the looks are set to fixed values, white
// for the chosen card and grey for the other, and 1 and 0.5 have exact float forms.
bool same(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// ---------------------------------------------------------------- scene flow

TEST(SceneFlow, TheApplicationStartsAtTheSplashWhichShowsTheMainMenuAfterFiveSeconds) {
  Menus m;
  EXPECT_EQ(content::firstSceneIndex(), Scene::Splash);
  m.start(content::firstSceneIndex());
  m.h.tap({640, 360});  // ignored: the splash takes no input
  // The two advances straddle the delay: 0.1 seconds short of it, then 0.1 seconds past it. The
  // few frames already run by `start` and the tap count towards the delay as well and must fit
  // into that first 0.1.
  m.h.advance(bg::Splash::kDelaySeconds - 0.1f);
  EXPECT_EQ(m.scene(), Scene::Splash);
  m.h.advance(0.2f);
  EXPECT_EQ(m.scene(), Scene::MainMenu);
  EXPECT_EQ(m.h.engine->activeScene()->name(), Scene::kMainMenuName);
  EXPECT_EQ(m.h.engine->findNode("SplashFader"), nullptr) << "the splash's fading overlay removed itself";
}

TEST(SceneFlow, PlayInTheMainMenuOpensModeSelectionAndRecordsIt) {
  Menus m;
  m.openMainMenu();
  // Looked at before the press too, so that the true value below can only come from the button.
  EXPECT_FALSE(App::adsMainMenu);
  m.tap("PlayButton");
  EXPECT_EQ(m.scene(), Scene::ModeSelection);
  EXPECT_TRUE(m.recorded("Play Button Clicked in Menu"));
  EXPECT_TRUE(App::adsMainMenu);
}

TEST(SceneFlow, TheMainMenuButtonsAppearOnlyOnceTheIntroHasPlayed) {
  Menus m;
  // Goes by hand instead of through `openMainMenu`, which would wait out the intro that this test
  // has to catch in progress.
  m.start(Scene::MainMenu);
  m.acceptConsent();
  EXPECT_TRUE(m.shown("Title"));
  EXPECT_FALSE(m.shown("PlayButton"));
  m.h.advance(0.7f);
  EXPECT_TRUE(m.shown("PlayButton"));
}

TEST(SceneFlow, BackKeyLeadsFromTheGameToModeSelectionToTheMainMenuAndThenQuits) {
  Menus m;
  m.start(Scene::Game);
  m.h.step();
  m.back();
  EXPECT_EQ(m.scene(), Scene::ModeSelection);
  m.back();
  EXPECT_EQ(m.scene(), Scene::MainMenu);
  // On the headless engine quitting is only a request that can be read, so the test can check that
  // the second press left it unset and the third one set it.
  EXPECT_FALSE(m.h.engine->quitRequested());
  m.back();
  EXPECT_TRUE(m.h.engine->quitRequested());
}

TEST(SceneFlow, BackKeyInTheMainMenuDoesNotQuitWhileACustomPromotionIsOnScreen) {
  Menus m;
  bool promotionShown = true;
  // The hook captures the local by reference, so changing `promotionShown` further down changes
  // its answer without installing it again.
  bg::QuitAPP::interstitialShowed = [&] { return promotionShown; };
  m.openMainMenu();
  m.back();
  EXPECT_FALSE(m.h.engine->quitRequested());
  promotionShown = false;
  m.back();
  EXPECT_TRUE(m.h.engine->quitRequested());
}

TEST(SceneFlow, TheModeScreensBackButtonAndBackKeyBothReturnToTheMainMenu) {
  Menus m;
  m.openModeSelection();
  m.tap("BackButton");
  EXPECT_EQ(m.scene(), Scene::MainMenu);
  // The main menu has been loaded afresh and its button is behind the intro again, so the wait
  // from `openMainMenu` is needed once more.
  m.h.advance(0.7f);
  m.tap("PlayButton");
  ASSERT_EQ(m.scene(), Scene::ModeSelection);
  m.back();
  EXPECT_EQ(m.scene(), Scene::MainMenu);
}

// ---------------------------------------------------------------- choices reach the game

TEST(ModeSelection, ChoicesAreInForceInTheGameAndStillShownAfterReturning) {
  Menus m;
  m.openModeSelection();
  m.tap("VsPlayerBtn");
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::MULTI_PLAYER);
  m.tap("modCircle2");
  // The switches are on the second page and take no press while they are out of view. The slide
  // started by the dot lasts one second; 1.2 leaves some room after it.
  m.h.advance(1.2f);
  m.tap("ShowLegalMovesSwitch");
  m.tap("ScreenTransitionSwitch");
  // Both menus have a node called PlayButton. Which one was pressed shows in the recorded event,
  // and here that event names the mode as well.
  m.tap("PlayButton");
  ASSERT_EQ(m.scene(), Scene::Game);
  EXPECT_TRUE(m.recorded("Play Button Clicked with Multiplayer Mode"));
  m.h.step(2);
  // The game reads them: two players' names, no highlighted destinations, and a cut instead of
  // a fade.
  auto* ui = m.node("UIController").getComponent<bg::UIGamePlay_Controller>();
  EXPECT_EQ(ui->Player1Text->text, "P1");
  EXPECT_EQ(ui->Player2Text->text, "P2");
  EXPECT_EQ(App::ShowLegal_Moves, App::ShowLegalMoves::ShowLegalMoves_OFF);
  EXPECT_EQ(App::Screen_Transition, App::ScreenTransition::ScreenTrans_OFF);
  // Two frames after the change a fade would still be darkening the screen, as it starts from an
  // opacity of 1. Zero this early means there was none.
  EXPECT_EQ(m.h.engine->persistentRoot().findChild("ScreenFader")->getComponent<bg::SceneFader>()->opacity(), 0.0f);

  m.back();
  ASSERT_EQ(m.scene(), Scene::ModeSelection);
  EXPECT_TRUE(same(m.colourOf("VsPlayerBtn"), kWhite));
  EXPECT_TRUE(same(m.colourOf("VsAIBtn"), kGrey));
  EXPECT_TRUE(m.ringTurns("VSPlayerCircleRotater"));
  EXPECT_FALSE(m.ringTurns("VSAICircleRotater"));
  // Taken only now, since going back has built a new mode screen. Two switches were pressed and
  // two were not, so the untouched pair shows that the off looks come from the choices and not
  // from the return itself.
  auto& ctl = m.controller();
  EXPECT_EQ(m.imageOf("ShowLegalMovesSwitch"), ctl.offSprite);
  EXPECT_EQ(m.imageOf("ScreenTransitionSwitch"), ctl.offSprite);
  EXPECT_EQ(m.imageOf("FlashLegalMoveSwitch"), ctl.OnSprite);
  EXPECT_EQ(m.imageOf("HelpPromoterSwitch"), ctl.OnSprite);
}

TEST(ModeSelection, AfterLaunchTheComputerIsChosenAndEveryOptionIsOn) {
  Menus m;
  m.openModeSelection();
  m.h.step();
  EXPECT_TRUE(same(m.colourOf("VsAIBtn"), kWhite));
  EXPECT_TRUE(same(m.colourOf("VsPlayerBtn"), kGrey));
  EXPECT_TRUE(m.ringTurns("VSAICircleRotater"));
  EXPECT_FALSE(m.ringTurns("VSPlayerCircleRotater"));
  // The turn is counted in frames, not in seconds: three frames at 2 degrees each make 6, whatever
  // angle the ring had reached before.
  const float before = m.node("VSAICircleRotater").localRotation();
  m.h.step(3);
  EXPECT_FLOAT_EQ(m.node("VSAICircleRotater").localRotation(), before + 6) << "2 degrees per frame";
  for (const char* sw : {"ShowLegalMovesSwitch", "FlashLegalMoveSwitch", "HelpPromoterSwitch", "ScreenTransitionSwitch"})
    EXPECT_EQ(m.imageOf(sw), m.controller().OnSprite) << sw;
  m.tap("PlayButton");
  EXPECT_EQ(m.scene(), Scene::Game);
  EXPECT_TRUE(m.recorded("Play Button Clicked with Ai Mode"));
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::AI);
}

TEST(ModeSelection, ANewRunStartsFromTheDefaultsWhileTheStatisticsRemain) {
  Menus m;
  m.openModeSelection();
  m.tap("VsPlayerBtn");
  m.tap("modCircle2");
  m.h.advance(1.2f);
  m.tap("FlashLegalMoveSwitch");
  // Set directly, not through the sound button, because only the value that the new run has to
  // forget matters here.
  App::isMusic = false;
  m.h.prefs->setInt("PLAYER_1AIPW", 3);
  m.relaunch();
  // These three are read before a scene has started, so the defaults are proved to come from the
  // reset of the statics and not from a screen that writes them as it opens.
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::AI);
  EXPECT_EQ(App::FlashLegal_Move, App::FlashLegalMove::FlashLegalMove_ON);
  EXPECT_TRUE(App::isMusic) << "sound is on again after a restart";
  m.start(Scene::ModeSelection);
  m.h.step();
  ASSERT_NE(bg::BgMusicOnOff::Instance(), nullptr);
  EXPECT_TRUE(bg::BgMusicOnOff::Instance()->node().getComponent<eng::AudioSource>()->isPlaying());
  EXPECT_TRUE(same(m.colourOf("VsAIBtn"), kWhite));
  EXPECT_EQ(m.imageOf("FlashLegalMoveSwitch"), m.controller().OnSprite);
  // The counterpart to everything above: the value written to the store before the relaunch is
  // still there after a whole screen has started over it.
  EXPECT_EQ(m.h.prefs->getInt("PLAYER_1AIPW"), 3);
}

// `name` becomes the end of the test's name, which googletest allows to hold only letters, digits
// and underscores and wants unique within the suite. `node` is what gets tapped.
struct SwitchCase {
  const char* name;
  const char* node;
  // A function and not a value, because the option is read several times while the test changes
  // it. A lambda without captures converts to this pointer type.
  bool (*isOn)();
};

class OptionSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(OptionSwitch, PressedTwiceReturnsTheOptionAndItsLookToWhereTheyWere) {
  const SwitchCase c = GetParam();
  Menus m;
  m.openModeSelection();
  m.tap("modCircle2");
  m.h.advance(1.2f);
  // Safe to keep for the whole test, as the scene does not change. The option and the picture are
  // checked after each press because either could change without the other.
  auto& ctl = m.controller();
  ASSERT_TRUE(c.isOn());
  m.tap(c.node);
  EXPECT_FALSE(c.isOn());
  EXPECT_EQ(m.imageOf(c.node), ctl.offSprite);
  m.tap(c.node);
  EXPECT_TRUE(c.isOn());
  EXPECT_EQ(m.imageOf(c.node), ctl.OnSprite);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, OptionSwitch,
    ::testing::Values(
        SwitchCase{"ShowLegalMoves", "ShowLegalMovesSwitch",
                   [] { return App::ShowLegal_Moves == App::ShowLegalMoves::ShowLegalMoves_ON; }},
        SwitchCase{"FlashLegalMove", "FlashLegalMoveSwitch",
                   [] { return App::FlashLegal_Move == App::FlashLegalMove::FlashLegalMove_ON; }},
        SwitchCase{"HelpPromoter", "HelpPromoterSwitch",
                   [] { return App::ShowHep_Promoter == App::ShowHepPromoter::HeplPromoter_On; }},
        SwitchCase{"ScreenTransition", "ScreenTransitionSwitch",
                   [] { return App::Screen_Transition == App::ScreenTransition::ScreenTrans_ON; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModeSelection, ChoosingAModeAsksForTheMainMenusNextAdvertisement) {
  Menus m;
  m.openModeSelection();
  // Opening the screen through the main menu has already set the flag, so it is cleared to make
  // the card's own effect visible. The computer is the chosen mode from the start, so this also
  // shows that pressing the card already chosen still sets the flag.
  App::adsMainMenu = false;
  m.tap("VsAIBtn");
  EXPECT_TRUE(App::adsMainMenu);
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::AI);
}

// ---------------------------------------------------------------- pages, dots and the slide

struct DotCase {
  const char* name;
  float x;
  bool firstPage;
};

// Each case places the content by hand at one x and looks at both dots after a frame.
class PageDots : public ::testing::TestWithParam<DotCase> {};

TEST_P(PageDots, FollowTheScrolledContentsAnchoredX) {
  const DotCase c = GetParam();
  Menus m;
  m.openModeSelection();
  // Held there, as a finger holds it: left alone the scroll view springs back from past an end.
  m.node("ScrollView").getComponent<eng::ScrollView>()->setEnabled(false);
  // Written straight into the rect, past the scroll view, then given one frame for the dots to
  // follow.
  m.node("ScrollContent").rect().anchoredPosition.x = c.x;
  m.h.step();
  auto& ctl = m.controller();
  // The two pictures swap between the dots: whichever one does not have the lit picture must have
  // the other, so both being lit or both unlit fails the test.
  const auto& inView = ctl.CurrentModAppearInScorll_SpriteCirle;
  const auto& other = ctl.CurrentModDisAppearInScorll_SpriteCirle;
  EXPECT_EQ(m.imageOf("ModCircle1"), c.firstPage ? inView : other);
  EXPECT_EQ(m.imageOf("modCircle2"), c.firstPage ? other : inView);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PageDots,
                         ::testing::Values(DotCase{"FirstPageRestAt300IsInside", 300, true},
                                           DotCase{"JustAbove110IsInside", 110.5f, true},
                                           DotCase{"Exactly110IsOutside", 110, false},
                                           DotCase{"Beyond300IsOutside", 300.5f, false},
                                           DotCase{"SecondPageRestIsOutside", content::kSecondPageX, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModeSelection, TheContentRestsOnItsPagesAtTheBoundariesOfTheDotRule) {
  Menus m;
  m.openModeSelection();
  EXPECT_EQ(m.scrollX(), 300.0f);
  // Needed for the dots to be right at rest: a second page resting above 110 would still light the
  // first dot.
  EXPECT_LE(content::kSecondPageX, 110.0f);
  // Each page's centre sits on the viewport's centre when the content rests on it.
  const eng::Vec2 view = eng::screenPointOf(m.node("ScrollView"));
  EXPECT_NEAR(eng::screenPointOf(m.node("ModesPage")).x, view.x, 0.5f);
  // No frame runs between this and the next check, so the scroll view has no chance to move the
  // content away again.
  m.node("ScrollContent").rect().anchoredPosition.x = content::kSecondPageX;
  EXPECT_NEAR(eng::screenPointOf(m.node("OptionsPage")).x, view.x, 0.5f);
}

TEST(ModeSelection, ADotSlidesTheContentToItsPageEndingExactlyOnPos) {
  Menus m;
  m.openModeSelection();
  // `isClcikPres` is true from the press until the slide has ended, which makes it the sign to
  // wait for.
  auto* slide = m.node("modCircle2").getComponent<bg::CircleTapMovement>();
  m.tap("modCircle2");
  EXPECT_TRUE(slide->isClcikPres);
  // Half of the one-second slide, so the content must be strictly between the two pages. A jump
  // straight to the end would fail here.
  m.h.advance(0.5f);
  EXPECT_LT(m.scrollX(), 300.0f);
  EXPECT_GT(m.scrollX(), content::kSecondPageX);
  while (slide->isClcikPres) m.h.step();
  EXPECT_EQ(m.scrollX(), content::kSecondPageX);
  // The timer has to be back at zero, or the next press of this dot would begin partway through
  // its slide.
  EXPECT_EQ(slide->timerMove, 0.0f);
  // From wherever the content was dragged to, the other dot brings it exactly home.
  m.node("ScrollContent").rect().anchoredPosition = {-123.4f, 7.5f};
  m.tap("ModCircle1");
  // Counts the frames of the slide and stops at 200, so a slide that never ends fails the checks
  // below instead of hanging the run. At 60 frames a second, one second is 60 of them.
  int frames = 0;
  auto* back = m.node("ModCircle1").getComponent<bg::CircleTapMovement>();
  while (back->isClcikPres && frames < 200) {
    m.h.step();
    ++frames;
  }
  EXPECT_EQ(m.node("ScrollContent").rect().anchoredPosition.x, 300.0f);
  // The content started at a y of 7.5, so the slide sets both coordinates and not only x.
  EXPECT_EQ(m.node("ScrollContent").rect().anchoredPosition.y, 0.0f);
  EXPECT_GE(frames, 60) << "a slide takes one second";
  EXPECT_LE(frames, 62) << "and one frame";
}

TEST(ModeSelection, DraggingTurnsThePageWithoutPressingTheCardItStartedOn) {
  Menus m;
  m.openModeSelection();
  // The drag begins on the card of the mode that is not chosen. Were the release taken as a press,
  // the mode would turn to MULTI_PLAYER and the check on it would fail.
  const eng::Vec2 start = eng::screenPointOf(m.node("VsPlayerBtn"));
  auto& in = m.h.engine->input();
  in.pushDown(start);
  m.h.step();
  // Ten moves of 30 pixels to the left, 300 in all, each in a frame of its own so that the scroll
  // view sees a movement and not a jump.
  for (int i = 1; i <= 10; ++i) {
    in.pushMove({start.x - 30.0f * i, start.y});
    m.h.step();
  }
  in.pushUp({start.x - 300, start.y});
  m.h.step();
  m.h.advance(0.5f);
  EXPECT_EQ(m.scrollX(), content::kSecondPageX);
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::AI) << "the swipe did not choose the card";
  // A slow drag that stops short of the boundary goes back to its page; a quick flick turns it.
  const eng::Vec2 p = eng::screenPointOf(m.node("ScrollView"));
  in.pushDown(p);
  m.h.step();
  // Thirty moves of 3 pixels, 90 in all. The flick further down covers only 60, in two frames, and
  // yet turns the page: what decides there is the speed and not the distance.
  for (int i = 1; i <= 30; ++i) {
    in.pushMove({p.x + 3.0f * i, p.y});
    m.h.step();
  }
  in.pushUp({p.x + 90, p.y});
  m.h.step();
  m.h.advance(0.5f);
  EXPECT_EQ(m.scrollX(), content::kSecondPageX);
  in.pushDown(p);
  m.h.step();
  in.pushMove({p.x + 20, p.y});
  m.h.step();
  in.pushMove({p.x + 60, p.y});
  m.h.step();
  in.pushUp({p.x + 60, p.y});
  m.h.step();
  m.h.advance(0.5f);
  EXPECT_EQ(m.scrollX(), 300.0f);
}

// While a dot's slide runs, neither a drag nor a wheel notch moves the content: the slide ends
// exactly on its page, and the pages take drags again afterwards.
TEST(ModeSelection, ADotsSlideIsNotDisturbedByADragOrAWheelNotch) {
  Menus m;
  m.openModeSelection();
  auto* slide = m.node("modCircle2").getComponent<bg::CircleTapMovement>();
  m.tap("modCircle2");
  ASSERT_TRUE(slide->isClcikPres);
  const eng::Vec2 p = eng::screenPointOf(m.node("ScrollView"));
  // Six frames into a slide of about sixty, so the wheel and the drag that follow both fall within
  // it. Both push towards the first page, against the slide, so if either took effect it would
  // show.
  m.h.step(6);
  m.h.wheel(p, {0, 1});  // towards the first page
  m.h.drag(p, {p.x + 200, p.y}, 10);
  int frames = 0;
  while (slide->isClcikPres && frames < 200) {
    m.h.step();
    ++frames;
  }
  // Gives a late snap to a page time to happen: the content has to be still on the second page
  // half a second after the slide has ended, not just at the moment it ends.
  m.h.advance(0.5f);
  EXPECT_EQ(m.scrollX(), content::kSecondPageX);
  m.h.drag(p, {p.x + 300, p.y}, 10);
  m.h.advance(0.5f);
  EXPECT_EQ(m.scrollX(), content::kFirstPageX) << "the pages take drags again once the slide is over";
}

// A drag held past either end shows the content part of the way out, with the dots saying it
// is off the first page; released, it springs back to the end page.
struct EndCase {
  const char* name;
  bool secondPage;  // the drag starts on the second page and goes further
};
class PageEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(PageEnds, ADragPastTheEndSpringsBackToTheEndPage) {
  const EndCase c = GetParam();
  Menus m;
  m.openModeSelection();
  const float rest = c.secondPage ? content::kSecondPageX : content::kFirstPageX;
  if (c.secondPage) {
    // Puts the content on the last page at once, without a slide that would have to be waited out.
    m.node("ScrollView").getComponent<eng::ScrollView>()->setContentPosition({rest, 0});
    m.h.step();
  }
  const eng::Vec2 p = eng::screenPointOf(m.node("ScrollView"));
  // Outwards in both cases: to the left past the last page, to the right past the first.
  const float way = c.secondPage ? -240.0f : 240.0f;
  // The finger stays down, since the content has to be read while it is held out there. The
  // release comes below as an `input().pushUp` of its own.
  m.h.drag(p, {p.x + way, p.y}, 12, 20, /*release=*/false);
  const float held = m.scrollX();
  if (c.secondPage) {
    EXPECT_LT(held, rest);
  } else {
    EXPECT_GT(held, rest);
    // Only worth checking at this end. Past the second page the first dot is unlit anyway, while
    // here the content goes beyond 300 and the dot goes out although the first page is the
    // nearest.
    EXPECT_EQ(m.imageOf("ModCircle1"), m.controller().CurrentModDisAppearInScorll_SpriteCirle) << "past 300 is off the page";
  }
  EXPECT_LT(std::fabs(held - rest), 240.0f) << "the content follows only part of the way past an end";
  m.h.engine->input().pushUp({p.x + way, p.y});
  m.h.step();
  m.h.advance(0.6f);
  EXPECT_EQ(m.scrollX(), rest);
}

INSTANTIATE_TEST_SUITE_P(BothEnds, PageEnds,
                         ::testing::Values(EndCase{"RightOfTheFirstPage", false}, EndCase{"LeftOfTheLastPage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModeSelection, AWheelNotchTurnsOnePageAndStopsAtTheEnds) {
  Menus m;
  m.openModeSelection();
  const eng::Vec2 p = eng::screenPointOf(m.node("ScrollView"));
  // A negative y goes on to the next page and a positive one goes back. Each notch gets 0.6
  // seconds to settle before the position is compared.
  m.h.wheel(p, {0, -1});  // towards the user: the next page
  m.h.advance(0.6f);
  EXPECT_EQ(m.scrollX(), content::kSecondPageX);
  m.h.wheel(p, {0, -1});  // no page beyond the last
  m.h.advance(0.6f);
  EXPECT_EQ(m.scrollX(), content::kSecondPageX);
  m.h.wheel(p, {0, 1});
  m.h.advance(0.6f);
  EXPECT_EQ(m.scrollX(), content::kFirstPageX);
  EXPECT_EQ(m.imageOf("ModCircle1"), m.controller().CurrentModAppearInScorll_SpriteCirle);
}

// The pages are clipped to the viewport: the options page waiting beside it neither shows nor
// takes a press, at any window width, and a tap on a card in view still chooses it.
// The three choices the preferences store keeps: off at first, a press stores the choice and
// changes the look, a new launch shows it as stored, and a reset of the statistics (which wipes
// the whole store) turns it off again.
struct StoredSwitchCase {
  const char* name;
  const char* node;
  // The store's name for the choice, kept apart from the names of the test and the node because it
  // can differ from both, as with RulesStandard. Renaming a key in the game would lose what
  // players have already stored under it.
  const char* key;
  bool (*isOn)();
};

// The cases run through three launches over one store: the first stores the choice, the second
// finds it, and the third comes after the store was emptied.
class StoredSwitch : public ::testing::TestWithParam<StoredSwitchCase> {};

TEST_P(StoredSwitch, IsOffAtFirstIsKeptAcrossLaunchesAndGoesWithAReset) {
  const StoredSwitchCase c = GetParam();
  Menus m;
  m.openModeSelection();
  m.tap("modCircle2");
  m.h.advance(1.2f);
  auto& ctl = m.controller();
  EXPECT_FALSE(c.isOn());
  EXPECT_EQ(m.imageOf(c.node), ctl.offSprite);
  m.tap(c.node);
  EXPECT_TRUE(c.isOn());
  EXPECT_EQ(m.imageOf(c.node), ctl.OnSprite);
  // 1 fits all the cases: a plain switch stores it for on, and for the computer it is the first
  // level after casual.
  EXPECT_EQ(m.h.prefs->getInt(c.key), 1);
  m.tap("FlashLegalMoveSwitch");  // one of the four options, which is not stored
  m.relaunch();
  // The relaunch has put the static back while the store still holds 1. The two agree again only
  // once a screen has started and read the store.
  EXPECT_FALSE(c.isOn()) << "read when a screen starts, not before";
  m.start(Scene::ModeSelection);
  m.h.step();
  EXPECT_TRUE(c.isOn());
  // `ctl` belonged to the engine that the relaunch destroyed, so the controller is asked for again
  // from here on.
  EXPECT_EQ(m.imageOf(c.node), m.controller().OnSprite);
  EXPECT_EQ(m.imageOf("FlashLegalMoveSwitch"), m.controller().OnSprite) << "the four options start on again";
  m.h.prefs->deleteAll();  // what a reset of the statistics does
  // Emptying the store does not touch the static, which still holds the old choice, so another
  // launch is needed before looking.
  m.relaunch();
  m.start(Scene::ModeSelection);
  m.h.step();
  EXPECT_FALSE(c.isOn());
  EXPECT_EQ(m.imageOf(c.node), m.controller().offSprite);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredSwitch,
    ::testing::Values(StoredSwitchCase{"ComputerLevel", "ComputerLevelSwitch", "ComputerLevel",
                                       [] { return bg::ComputerPlayer::strong; }},
                      StoredSwitchCase{"PointNumbers", "PointNumbersSwitch", "BoardAidPointNumbers",
                                       [] { return bg::BoardAids::pointNumbers; }},
                      StoredSwitchCase{"DieValues", "DieValuesSwitch", "BoardAidDieValues",
                                       [] { return bg::BoardAids::dieValues; }},
                      StoredSwitchCase{"StandardRules", "StandardRulesSwitch", "RulesStandard",
                                       [] { return bg::RulesOption::Standard(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModeSelection, TheComputerPlateSaysWhichComputerIsChosen) {
  Menus m;
  m.openModeSelection();
  m.tap("modCircle2");
  m.h.advance(1.2f);
  // Looks the label up on each call, so it gives the text as it stands after the latest press.
  auto text = [&] { return m.node("ComputerLevelSwitchPlate").child(0)->getComponent<eng::TextLabel>()->text; };
  EXPECT_EQ(text(), "Computer: casual");
  // Each press steps to the next level, after World class back to casual.
  for (const char* level : {"Computer: Beginner", "Computer: Intermediate", "Computer: Advanced", "Computer: Expert",
                            "Computer: World class", "Computer: casual", "Computer: Beginner"}) {
    m.tap("ComputerLevelSwitch");
    EXPECT_EQ(text(), level);
  }
  // Seven presses over six levels: casual is 0, five presses reach World class, the sixth returns
  // to casual and the seventh gives Beginner, stored as 1.
  EXPECT_EQ(m.h.prefs->getInt("ComputerLevel"), 1);
  m.tap("PlayButton");
  // A few frames for the game scene to start, because the stored choice is read when a screen
  // starts.
  m.h.step(3);
  ASSERT_EQ(m.scene(), Scene::Game);
  EXPECT_EQ(bg::ComputerPlayer::Current(), bg::ComputerLevel::Beginner) << "the game plays with the stored choice";
}

TEST(ModeSelection, TheRulesPlateSaysWhichRulesAreChosen) {
  Menus m;
  m.openModeSelection();
  m.tap("modCircle2");
  m.h.advance(1.2f);
  // The plate's first child is its label. This switch has only two texts, so a single press shows
  // both.
  auto text = [&] { return m.node("StandardRulesSwitchPlate").child(0)->getComponent<eng::TextLabel>()->text; };
  EXPECT_EQ(text(), "Rules: simplified");
  m.tap("StandardRulesSwitch");
  EXPECT_EQ(text(), "Rules: standard");
  m.tap("PlayButton");
  m.h.step(3);
  ASSERT_EQ(m.scene(), Scene::Game);
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kStandard) << "the game plays by the stored choice";
}

TEST(ModeSelection, ThePageOutOfViewTakesNoPressAndTheOneInViewDoes) {
  Menus m(5120, 1440);  // 32:9: the next page lies inside the window, beside the viewport
  m.openModeSelection();
  eng::Node& sw = m.node("ShowLegalMovesSwitch");
  const eng::Vec2 at = eng::screenPointOf(sw);
  // These two checks guard the point of the test. With the switch outside the window the tap would
  // miss it in any case, and the test would pass without proving that the viewport keeps presses
  // out.
  ASSERT_GE(at.x, 0.0f);
  ASSERT_LT(at.x, 5120.0f) << "the switch lies beside the viewport, inside the window";
  const bool before = App::ShowLegal_Moves == App::ShowLegalMoves::ShowLegalMoves_ON;
  m.h.tap(at);
  m.h.step();
  EXPECT_EQ(App::ShowLegal_Moves == App::ShowLegalMoves::ShowLegalMoves_ON, before);
  // The counterpart: a card on the page in view does take a tap at this width, so the refusal
  // above is not a matter of presses failing altogether.
  m.tap("VsPlayerBtn");
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::MULTI_PLAYER);
}

// ---------------------------------------------------------------- music and sound

TEST(Music, TheMenuMusicSurvivesSceneChangesWithoutRestarting) {
  Menus m;
  m.start(Scene::Splash);
  m.h.step();
  auto* music = bg::BgMusicOnOff::Instance();
  ASSERT_NE(music, nullptr);
  // Hanging from the persistent root is what lets the node outlive the scene that created it.
  EXPECT_EQ(music->node().parent(), &m.h.engine->persistentRoot());
  EXPECT_EQ(m.plays("menuMusic"), 1);
  // The five seconds of the splash and a little more.
  m.h.advance(5.2f);
  ASSERT_EQ(m.scene(), Scene::MainMenu);
  m.acceptConsent();
  m.h.advance(0.7f);
  // The first tap is the main menu's button and the second the mode screen's, under the same name.
  // The frame that `tap` runs first lets the second screen lay itself out before its button is
  // looked for.
  m.tap("PlayButton");
  m.tap("PlayButton");
  ASSERT_EQ(m.scene(), Scene::Game);
  m.h.step(2);
  EXPECT_EQ(bg::BgMusicOnOff::Instance(), music);
  EXPECT_EQ(m.plays("menuMusic"), 1);
  EXPECT_TRUE(music->node().getComponent<eng::AudioSource>()->isPlaying());
  EXPECT_TRUE(m.h.audio.listenerEnabled);
}

// The music is the loop the build rendered into its file, read, not synthesised, by the game.
TEST(Music, TheMenuMusicIsTheLoopTheBuildRendered) {
  Menus m;
  m.start(Scene::Splash);
  m.h.step();
  const eng::AudioClipRef rendered = content::menuMusic();
  // Stops the test when there is no clip, since the checks below look into it.
  ASSERT_TRUE(rendered) << "no share/" << content::kMenuMusicFile << " in the build tree";
  EXPECT_GE(rendered->seconds(), 30.0f);
  auto* music = bg::BgMusicOnOff::Instance();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->node().getComponent<eng::AudioSource>()->clip, rendered);
  EXPECT_EQ(content::menuMusicClip(), rendered);
}

// No menu has been visited, so the game scene must bring the music itself, and start it only once.
TEST(Music, ARunStartedInTheGameHasTheMusicToo) {
  Menus m;
  m.start(Scene::Game);
  m.h.step();
  ASSERT_NE(bg::BgMusicOnOff::Instance(), nullptr);
  EXPECT_EQ(m.plays("menuMusic"), 1);
}

TEST(Music, TheSoundButtonSilencesTheMusicAndEveryEffectUntilPressedAgain) {
  Menus m;
  m.openMainMenu();
  // This pointer stays good through all the scene changes below, because the music node lives
  // under the persistent root and not in a scene.
  eng::AudioSource* music = bg::BgMusicOnOff::Instance()->node().getComponent<eng::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  m.tap("SoundButton");
  EXPECT_FALSE(App::isMusic);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(m.node("SoundButton").find("Icon")->getComponent<eng::ImageWidget>()->image,
            m.node("SoundButton").find("Icon")->getComponent<bg::SoundBtn_OnOff>()->PauseSprite);
  // Into a game of two players: rolling the dice plays nothing.
  m.tap("PlayButton");
  // With two players no computer takes a turn, so the only roll during the count is the one the
  // test makes.
  m.tap("VsPlayerBtn");
  m.tap("PlayButton");
  m.h.step(2);
  // Taken after the menu presses, so the comparison covers the roll alone. The 1.5 seconds after
  // it leave time for delayed effects to show up as well.
  const std::size_t before = m.h.audio.plays.size();
  m.tap("RollButton");
  m.h.advance(1.5f);
  EXPECT_EQ(m.h.audio.plays.size(), before) << "an effect played with sound off";
  // Back in the menus the music stays off; the button brings it back.
  m.back();
  m.back();
  ASSERT_EQ(m.scene(), Scene::MainMenu);
  m.h.step();
  EXPECT_FALSE(music->isPlaying());
  m.h.advance(0.7f);
  m.tap("SoundButton");
  EXPECT_TRUE(App::isMusic);
  EXPECT_TRUE(music->isPlaying());
  // One start at launch and one when the button brought the music back. A third would mean that a
  // scene change had restarted it.
  EXPECT_EQ(m.plays("menuMusic"), 2);
}

TEST(Music, TheGamesSoundSwitchGovernsTheMusicToo) {
  Menus m;
  m.start(Scene::Game);
  m.h.step(2);
  eng::AudioSource* music = bg::BgMusicOnOff::Instance()->node().getComponent<eng::AudioSource>();
  // The game's sound switch sits in its menu.
  m.tap("MenuButton");
  // Looked up below the open menu and kept for both taps: the menu is not closed in between, so
  // the same item can be pressed again.
  eng::Node& item = *m.node("MenuDB").find("SoundItem");
  m.h.tapNode(item);
  EXPECT_FALSE(App::isMusic);
  EXPECT_FALSE(music->isPlaying());
  m.h.tapNode(item);
  EXPECT_TRUE(music->isPlaying());
}

TEST(Music, ANewcomerMenuMusicGivesWayAndGameMusicEndsIt) {
  Menus m;
  // Three bare scenes in place of the real ones, so that nothing but the music nodes acts. A and B
  // each bring menu music, as two menus would; C brings music of the other kind, marked by
  // `isNotGamePlay`.
  eng::SceneTable table(3);
  table[0] = {"A", [](eng::Scene& s) { content::addMenuMusicNode(s.root()); }};
  table[1] = {"B", [](eng::Scene& s) { content::addMenuMusicNode(s.root()); }};
  table[2] = {"C", [](eng::Scene& s) {
                eng::Node& n = s.root().createChild("GameMusic");
                n.addComponent<eng::AudioSource>();
                n.addComponent<bg::BgMusicOnOff>().isNotGamePlay = true;
              }};
  m.h.engine->setScenes(table);
  m.h.engine->loadScene(0);
  m.h.step();
  bg::BgMusicOnOff* first = bg::BgMusicOnOff::Instance();
  ASSERT_NE(first, nullptr);
  m.h.engine->loadScene(1);
  // The newcomer in scene B finds the first instance already there and removes itself. Two frames
  // are run before looking, so that the removal has taken place.
  m.h.step(2);
  EXPECT_EQ(bg::BgMusicOnOff::Instance(), first);
  EXPECT_EQ(m.plays("menuMusic"), 1) << "the music went on without a restart";
  // Counts by name, adding one for each match, because looking a child up by name would not show
  // that there are two.
  int musicNodes = 0;
  for (std::size_t i = 0; i < m.h.engine->persistentRoot().childCount(); ++i)
    musicNodes += m.h.engine->persistentRoot().child(i)->name == "BgMusic";
  EXPECT_EQ(musicNodes, 1);
  EXPECT_EQ(m.h.engine->activeScene()->root().find("BgMusic"), nullptr) << "the newcomer destroyed itself";
  m.h.engine->loadScene(2);
  m.h.step(2);
  // After scene C no instance is left, neither the old music nor the new node, and nothing is
  // sounding.
  EXPECT_EQ(bg::BgMusicOnOff::Instance(), nullptr);
  EXPECT_TRUE(m.h.audio.playing.empty());
  EXPECT_EQ(m.h.screen.orientation(), eng::Orientation::LandscapeLeft);
}

// ---------------------------------------------------------------- prompts

TEST(Prompts, AFirstLaunchAsksForConsentAndCreatesRatedAtZero) {
  Menus m;
  m.start(Scene::MainMenu);
  m.h.step();
  EXPECT_TRUE(m.shown("ConsentPrompt"));
  EXPECT_FALSE(m.shown("MenuContent"));
  // `hasKey` tells a stored zero from a key that is not there. Rated must exist with the value 0,
  // while Accepted must not exist at all before consent is given.
  EXPECT_TRUE(m.h.prefs->hasKey("Rated"));
  EXPECT_EQ(m.h.prefs->getInt("Rated"), 0);
  EXPECT_FALSE(m.h.prefs->hasKey("Accepted"));
  // The accept button takes no press before the toggle is ticked.
  m.tap("AcceptButton");
  EXPECT_TRUE(m.shown("ConsentPrompt"));
  EXPECT_FALSE(m.h.prefs->hasKey("Accepted"));
}

TEST(Prompts, TheConsentTogglePressedTwiceRestoresItsMarkAndTheAcceptButton) {
  Menus m;
  m.start(Scene::MainMenu);
  // Kept across both presses, as the scene stays the same. Mark and button have to change
  // together: a tick without a usable button, or the reverse, fails here.
  auto* accept = m.node("AcceptButton").getComponent<eng::Button>();
  ASSERT_FALSE(m.shown("CheckMark"));
  ASSERT_FALSE(accept->interactable);
  m.tap("ConsentToggle");
  EXPECT_TRUE(m.shown("CheckMark"));
  EXPECT_TRUE(accept->interactable);
  m.tap("ConsentToggle");
  EXPECT_FALSE(m.shown("CheckMark"));
  EXPECT_FALSE(accept->interactable);
}

TEST(Prompts, ConsentIsAskedOnceUntilAResetOfTheStatisticsWipesIt) {
  Menus m;
  m.start(Scene::MainMenu);
  m.acceptConsent();
  EXPECT_EQ(m.h.prefs->getInt("Accepted"), 1);
  EXPECT_FALSE(m.shown("ConsentPrompt"));
  EXPECT_TRUE(m.shown("MenuContent"));

  m.relaunch();
  m.start(Scene::MainMenu);
  EXPECT_FALSE(m.shown("ConsentPrompt"));
  EXPECT_TRUE(m.shown("MenuContent"));

  // The statistics reset of the game's menu deletes the whole store.
  App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
  m.start(Scene::Game);
  m.h.step(2);
  m.tap("MenuButton");
  m.tap("StatisticsItem");
  // Each dialog gets 0.3 seconds to open before something on it is pressed; the same wait stands
  // before the confirmation.
  m.h.advance(0.3f);
  m.tap("ResetButton");
  m.h.advance(0.3f);
  m.tap("YesButton");
  EXPECT_FALSE(m.h.prefs->hasKey("Accepted"));
  // Twice: from the game to the mode screen, and from there to the main menu, which looks for the
  // acceptance again as it starts.
  m.back();
  m.back();
  ASSERT_EQ(m.scene(), Scene::MainMenu);
  m.h.step();
  EXPECT_TRUE(m.shown("ConsentPrompt"));
  EXPECT_FALSE(m.shown("MenuContent"));
}

TEST(Prompts, TheRateButtonMarksTheGameRatedRecordsItAndOpensTheStorePage) {
  Menus m;
  m.openMainMenu();
  m.tap("RateButton");
  EXPECT_EQ(m.h.prefs->getInt("Rated"), 1);
  EXPECT_TRUE(m.recorded("Rate Clicked"));
  // Fatal, unlike the checks around it, because the next line reads the first entry and there has
  // to be one.
  ASSERT_EQ(m.h.urls.opened.size(), 1u);
  EXPECT_EQ(m.h.urls.opened[0], kStorePage);
}

TEST(Prompts, TheRatingDialogsRateControlMarksRatedOpensTheStoreAndCloses) {
  Menus m;
  m.openMainMenu();
  m.node("RateUsDialoge").setActive(true);  // as the advertisement manager opens it
  m.h.advance(0.3f);
  m.tap("RateNowButton");
  EXPECT_EQ(m.h.prefs->getInt("Rated"), 1);
  ASSERT_EQ(m.h.urls.opened.size(), 1u);
  EXPECT_EQ(m.h.urls.opened[0], kStorePage);
  EXPECT_FALSE(m.shown("RateUsDialoge"));
  // Only the main menu's own button records this event. The dialog sets the same mark and opens
  // the same page without it, so the two ways can be told apart in the records.
  EXPECT_FALSE(m.recorded("Rate Clicked"));
}

TEST(Prompts, ClosingTheRatingDialogWithoutRatingLeavesRatedAtZero) {
  Menus m;
  m.openMainMenu();
  m.node("RateUsDialoge").setActive(true);
  m.h.advance(0.3f);
  m.tap("NotNowButton");
  EXPECT_FALSE(m.shown("RateUsDialoge"));
  EXPECT_EQ(m.h.prefs->getInt("Rated"), 0);
  EXPECT_TRUE(m.h.urls.opened.empty());
}

TEST(Prompts, ThePrivacyLinksOpenThePolicyUnchanged) {
  Menus m;
  // Not `openMainMenu`, which would accept the consent and so remove the prompt whose link is
  // pressed first. The second link is in the menu behind it and can be reached only after
  // accepting.
  m.start(Scene::MainMenu);
  m.h.advance(0.3f);
  m.tap("ConsentPrivacyLink");
  ASSERT_EQ(m.h.urls.opened.size(), 1u);
  EXPECT_EQ(m.h.urls.opened[0], content::privacyPageUrl());
  m.acceptConsent();
  m.h.advance(0.7f);
  m.tap("PrivacyLink");
  ASSERT_EQ(m.h.urls.opened.size(), 2u);
  EXPECT_EQ(m.h.urls.opened[1], content::privacyPageUrl());
}

TEST(Prompts, TheStartUpComponentSetsSleepFrameRateAndCameraAspect) {
  Menus m(2340, 1080);
  // Both are first set to something else, so the expected values below can only have been written
  // by the scene as it started.
  m.h.screen.setSleepTimeout(eng::SleepTimeout::NeverSleep);
  m.h.screen.setTargetFrameRate(30);
  m.start(Scene::MainMenu);
  EXPECT_EQ(m.h.screen.sleepTimeout(), eng::SleepTimeout::SystemSetting);
  EXPECT_EQ(m.h.screen.targetFrameRate(), 60);
  ASSERT_NE(eng::Camera::main(), nullptr);
  // 2340 / 1080 reduces to 13 / 6, about 2.167. The camera has to take the shape of the window and
  // not a fixed one.
  EXPECT_FLOAT_EQ(eng::Camera::main()->aspect(), 13.0f / 6.0f);
}

// ---------------------------------------------------------------- screen transition

TEST(ScreenTransition, ScenesComeOutOfBlackWhenOnAndCutWhenOff) {
  Menus m;
  m.start(Scene::MainMenu);
  // The fader hangs from the persistent root, so one pointer serves for all the scenes of this
  // test.
  auto* fader = m.h.engine->persistentRoot().findChild("ScreenFader")->getComponent<bg::SceneFader>();
  EXPECT_EQ(fader->opacity(), 0.0f) << "the first scene shows at once";
  m.acceptConsent();
  m.h.advance(0.7f);
  m.tap("PlayButton");
  EXPECT_EQ(fader->opacity(), 1.0f);
  m.h.advance(bg::SceneFader::kFadeSeconds / 2);
  EXPECT_GT(fader->opacity(), 0.0f);
  EXPECT_LT(fader->opacity(), 1.0f);
  // With the half already run this makes one and a half fades, well past the end, so the opacity
  // has to be exactly 0 and not merely close.
  m.h.advance(bg::SceneFader::kFadeSeconds);
  EXPECT_EQ(fader->opacity(), 0.0f);
  // Switched off only after a full fade was seen, so the cut on the way back is due to the option.
  // With it on, the opacity would be 1 right after the change, as it was above.
  App::Screen_Transition = App::ScreenTransition::ScreenTrans_OFF;
  m.back();
  EXPECT_EQ(fader->opacity(), 0.0f);
}

}  // namespace
