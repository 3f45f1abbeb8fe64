/*
 * Builds the main menu as one node tree and wires its parts together through captured pointers and
 * component fields. The menu's content starts inactive; the start-up component or the Accept
 * button turns it on, and the end of its intro animation brings in the buttons, which have a short
 * pop of their own. The consent and rating dialogs sit on a separate dialog canvas. Nodes have to
 * exist before the handlers and components that refer to them, which is why the start-up,
 * promotion and way-forward parts come last.
 */
#include "content/main_menu_scene.h"

#include <algorithm>
#include <string>

#include "content/interactable_look.h"
#include "content/menu_scene_parts.h"
#include "content/privacy_page.h"
#include "content/promotions.h"
#include "content/survivors.h"
#include "content/ui_builder.h"
#include "content/way_forward.h"
#include "game/app_controller_back_gammon.h"
#include "platform/engine.h"
#include "platform/input/button.h"
#include "platform/input/hit_area.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"
#include "promo/cp_ads_manager.h"
#include "promo/main_menu_ads.h"
#include "ui/activatebtns.h"
#include "ui/close_db.h"
#include "ui/potrait_kro_screneko.h"
#include "ui/privacy_script.h"
#include "ui/quit_app.h"
#include "ui/rate_us.h"
#include "ui/rate_us_btn.h"
#include "ui/sound_btn_on_off.h"
#include "ui/toggle_on_off.h"
#include "ui/ui_controller_back_gammon.h"

namespace content {

namespace {

using eng::Node;
using eng::Vec2;
using namespace menu_size;

// Both the intro's length and the divisor of its time, so its progress reaches 1 just as the
// animation ends; the pop's constant below is used the same way.
constexpr float kIntroSeconds = 0.5f;
constexpr float kPopSeconds = 0.18f;
const eng::Color kLinkColor = eng::Color::rgb8(250, 232, 196);

// The icon stays null here; Play sets its own afterwards.
ButtonSpec pillSpec(const eng::ImageRef& img, const eng::ImageRef& pressed, const std::string& text, float size = text_size::kButton) {
  return {img, pressed, text, size, palette::kWhite, nullptr, {0, 0}};
}

// A text link: the label, a line under it and a hit area carrying privacyScript.
Node& addPrivacyLink(Node& parent, const std::string& name, const MenuArt& art, Vec2 pos, eng::Color color) {
  Node& link = parent.createChild(name);
  link.setRect(eng::RectTransform::centered(pos, {170, 34}));
  link.addComponent<eng::HitArea>();
  link.addComponent<bg::privacyScript>().privacyPolicyUrl = privacyPageUrl();
  addLabel(link, "Label", "Privacy policy", {0, 2}, {170, 30}, text_size::kSmall + 2, false, color);
  Node& line = addImage(link, "Underline", art.underline, {0, -11});
  // Tints the underline art, so one image serves the pale link on the menu and the ink-coloured
  // one on the consent prompt.
  if (auto* img = line.getComponent<eng::ImageWidget>()) img->color = color;
  return link;
}

// Runs from 0 at p = 0 to 1 at p = 1 and overshoots on the way: at p = 0.61, q is -0.39 and the
// result about 1.07, before it settles back. A larger c1 overshoots more; c3 = c1 + 1 is what
// makes the start exactly 0.
float easeOutBack(float p) {
  const float c1 = 1.4f, c3 = c1 + 1, q = p - 1;
  return 1 + c3 * q * q * q + c1 * q * q;
}

}  // namespace

void buildMainMenuScene(eng::Scene& scene) {
  MenuFrame f = buildMenuFrame(scene, MenuFitRule::MainScreen);
  // Good only while f lives, that is during this function; the handlers below capture nodes and
  // components, never this reference.
  const MenuArt& art = *f.art;
  Node& canvas = *f.canvas;
  Node& root = scene.root();

  Node& uiNode = root.createChild("UIController");
  auto& ui = uiNode.addComponent<bg::UI_ControllerBackGammon>();
  uiNode.addComponent<bg::QuitAPP>();

  // What follows the consent prompt: emblem and title, then the buttons once the intro ends.
  Node& content = canvas.createChild("MenuContent");
  content.setRect(eng::RectTransform::stretch());
  addImage(content, "Hero", art.hero, {0, 178});
  auto& title = addShadowedLabel(content, "Title", "Backgammon", {0, 52}, {760, 96}, 76, palette::kCream);
  auto& tagline = addLabel(content, "Tagline", "Play the computer or a friend", {0, -8}, {640, 34},
                           text_size::kBody + 2, false, eng::Color::rgb8(236, 214, 176));
  Node& buttons = content.createChild("Buttons");
  // Stretched like its parent, so that the privacy link is anchored to the corner of the full area
  // and not to that of a smaller box.
  buttons.setRect(eng::RectTransform::stretch());
  ButtonSpec play = pillSpec(art.play, art.playPressed, "PLAY", text_size::kTitle);
  play.icon = art.iconPlay;
  Node& playBtn = addButton(buttons, "PlayButton", {0, -112}, play, [u = &ui] { u->GamePlay(); });
  Node& privacy = addPrivacyLink(buttons, "PrivacyLink", art, {0, 0}, kLinkColor);
  anchorAt(privacy, {0, 0}, {110, 90 + 30});
  // Hidden until the intro's onEnd calls EnableBtnz on the component that holds this node in Btns.
  buttons.setActive(false);

  auto& late = content.addComponent<bg::Activatebtns>();
  late.Btns = &buttons;
  auto& intro = content.addComponent<eng::Animation>();
  intro.length = kIntroSeconds;
  const Vec2 heroAt{0, 178};
  // Title and tagline are captured by reference: they belong to the node that owns this animation.
  // The cubic ease-out starts fast: halfway, at p = 0.5, e is already 0.875, so the emblem is 3 of
  // its 24 units above its place and the title is 87.5% opaque.
  intro.tracks.push_back([heroAt, &title, &tagline](Node& n, float t) {
    const float p = std::clamp(t / kIntroSeconds, 0.0f, 1.0f);
    const float e = 1 - (1 - p) * (1 - p) * (1 - p);
    if (Node* h = n.findChild("Hero")) h->setLocalPosition({heroAt.x, heroAt.y + 24 * (1 - e), 0});
    title.color.a = e;
    tagline.color.a = e;
    // The shadow is a node of its own, so it is found by name. It ends at 0.6, not 1, and keeps
    // that share of the title's opacity throughout.
    if (Node* s = n.findChild("TitleShadow"))
      if (auto* l = s->getComponent<eng::TextLabel>()) l->color.a = 0.6f * e;
  });
  // Held weakly: if the component is gone when the intro ends, get() gives null and nothing is
  // called.
  intro.onEnd = [b = late.weakAs<bg::Activatebtns>()] {
    if (auto* a = b.get()) a->EnableBtnz();
  };
  auto& pop = buttons.addComponent<eng::Animation>();
  pop.length = kPopSeconds;
  // Scales the Play button alone, from 0.85 up to about 1.01 at 0.11 s and back to exactly 1; the
  // privacy link keeps its size.
  pop.tracks.push_back([&playBtn](Node&, float t) {
    const float s = 0.85f + 0.15f * easeOutBack(std::clamp(t / kPopSeconds, 0.0f, 1.0f));
    playBtn.setLocalScale({s, s, 1});
  });
  content.setActive(false);  // shown by the start-up component (after consent)

  // Sound and rate, in the top right corner, on every visit.
  Node& corner = canvas.createChild("CornerButtons");
  corner.setRect(eng::RectTransform::stretch());
  ButtonSpec round{art.round, art.roundPressed, "", 0, palette::kWhite, art.iconSoundOn, {0, 0}};
  // Created without a handler, since the handler needs the sound component, and that sits on the
  // button's own icon node, which exists only after this call.
  Node& soundBtn = addButton(corner, "SoundButton", {0, 0}, round, {});
  anchorAt(soundBtn, {1, 1}, {-50, -50});
  Node* icon = soundBtn.find("Icon");
  auto& sound = icon->addComponent<bg::SoundBtn_OnOff>();
  sound.PlaySprite = art.iconSoundOn;
  sound.PauseSprite = art.iconSoundOff;
  soundBtn.getComponent<eng::Button>()->onClick = [s = &sound] { s->BackGround_SoundOff(); };
  round.icon = art.iconStar;
  Node& rateBtn = addButton(corner, "RateButton", {0, 0}, round, {});
  anchorAt(rateBtn, {1, 1}, {-118, -50});
  auto& rate = rateBtn.addComponent<bg::RateUsBtn>();
  rate.GameId = BG_APP_ID;
  rateBtn.getComponent<eng::Button>()->onClick = [r = &rate] { r->Clicked(); };

  // The consent prompt.
  Dialog consent = addDialog(*f.dialogCanvas, "ConsentPrompt", art.consentPanel, art.dim, kConsentPanel, kTitleBand,
                             "Before you play");
  {
    Node& p = *consent.panel;
    // The lower edge of the title band, measured from the panel's centre; the text and the toggle
    // are placed downwards from it, so a change of panel or band height moves them together.
    const float top = kConsentPanel.y / 2 - kTitleBand;
    addLabel(p, "Text",
             "This game is free and shows advertisements: its own\n"
             "promotions of our other games, and ads from an ad\n"
             "network. To choose and show its ads, the ad network\n"
             "receives this game's requests for ads and is told which\n"
             "of its ads are shown, opened or closed on this device.\n"
             "The list of promoted games is downloaded either way.",
             {0, top - 96}, {kConsentPanel.x - 48, 168}, text_size::kBody - 1, false, palette::kInk);
    // The toggle: box, tick (hidden until pressed) and what it agrees to.
    Node& toggle = p.createChild("ConsentToggle");
    toggle.setRect(eng::RectTransform::centered({0, top - 220}, {kConsentPanel.x - 60, 56}));
    auto& hit = toggle.addComponent<eng::ImageWidget>();
    // The row's own image is fully transparent: only the box, tick and label show, while the
    // button spans the whole row.
    hit.color = {0, 0, 0, 0};
    auto& toggleBtn = toggle.addComponent<eng::Button>();
    const float boxX = -(kConsentPanel.x - 60) / 2 + 22;
    addImage(toggle, "CheckBox", art.checkBox, {boxX, 0});
    Node& mark = addImage(toggle, "CheckMark", art.checkMark, {boxX, 0});
    mark.setActive(false);
    // The label begins 26 units right of the box's centre, 8 past the edge of the 36-unit box, and
    // is 70 narrower than the row, which leaves 22 units free at the right. Its position is its
    // centre, hence the half width.
    addLabel(toggle, "Label", "I agree that ad requests and ad events are\nsent to the ad network.",
             {boxX + 26 + (kConsentPanel.x - 60 - 70) / 2, 0}, {kConsentPanel.x - 60 - 70, 52}, text_size::kBody - 1,
             true, palette::kInk, eng::TextAlign::Left);
    Node& accept = addButton(p, "AcceptButton", {120, -kConsentPanel.y / 2 + 50},
                             pillSpec(art.primary, art.primaryPressed, "Accept"), {});
    auto* acceptBtn = accept.getComponent<eng::Button>();
    // Starts in step with the hidden tick; toggleOnOff is given both below, and InteractableLook
    // dims the button for as long as this is false.
    acceptBtn->interactable = false;
    auto& look = accept.addComponent<InteractableLook>();
    look.button = acceptBtn;
    look.image = accept.getComponent<eng::ImageWidget>();
    look.label = accept.find("Label")->getComponent<eng::TextLabel>();
    auto& flip = toggle.addComponent<bg::toggleOnOff>();
    flip.myToggle = &mark;
    flip.accepted = acceptBtn;
    toggleBtn.onClick = [t = &flip] { t->ToggleClicked(); };
    // Consent is stored and saved before the screens are switched, so that leaving the game right
    // after this press does not lose it.
    acceptBtn->onClick = [root = consent.root, next = &content] {
      eng::Engine& e = *root->engine();
      e.prefs().setInt("Accepted", 1);
      e.prefs().save();
      root->setActive(false);
      next->setActive(true);
    };
    addPrivacyLink(p, "ConsentPrivacyLink", art, {-150, -kConsentPanel.y / 2 + 50}, palette::kInk);
  }

  // The rating dialog, opened by the advertisement manager when rating is due.
  Dialog rateDb = addDialog(*f.dialogCanvas, "RateUsDialoge", art.ratePanel, art.dim, kRatePanel, kTitleBand,
                            "Enjoying Backgammon?");
  {
    Node& p = *rateDb.panel;
    const float top = kRatePanel.y / 2 - kTitleBand;
    addImage(p, "Stars", art.starRow, {0, top - 40});
    addLabel(p, "Text", "If you like the game, please rate it.\nIt takes a moment and helps a lot.", {0, top - 112},
             {kRatePanel.x - 48, 64}, text_size::kBody, false, palette::kInk);
    // Both buttons share this height, 48 units above the panel's lower edge, and stand 122 units
    // either side of its centre.
    const float by = -kRatePanel.y / 2 + 48;
    Node& later = addButton(p, "NotNowButton", {-122, by}, pillSpec(art.secondary, art.secondaryPressed, "Not now"), {});
    auto& closer = later.addComponent<bg::closeDb>();
    closer.db = rateDb.root;
    // The fallback: when a promotion manager is found below, this handler is replaced by one that
    // closes the dialog through the manager.
    later.getComponent<eng::Button>()->onClick = [c = &closer] { c->clicked(); };
    Node& now = addButton(p, "RateNowButton", {122, by}, pillSpec(art.primary, art.primaryPressed, "Rate now"), {});
    auto& rateUs = now.addComponent<bg::RateUs>();
    rateUs.dialog = rateDb.root;
    rateUs.GameId = BG_APP_ID;
    now.getComponent<eng::Button>()->onClick = [r = &rateUs] { r->RateUS_Fun(); };
  }

  Node& startUp = root.createChild("StartUp");
  auto& startup = startUp.addComponent<bg::PotraitKroScreneko>();
  startup.isConsent = true;
  startup.consentObj = consent.root;
  startup.consentNext = &content;
  startup.sleepTime_On = false;

  // Promotions: the trigger, and the rating dialog as the advertisement manager's to open and
  // close. It is offered when the menu is entered again after the player went to play (the
  // manager decides whether rating is due), never over the first menu of a launch.
  {
    // Copied before MainMenuAds is added, so that the choice below does not depend on what that
    // component does with the static flag.
    const bool backFromPlay = bg::AppController_BackGammon::adsMainMenu;
    auto& ads = root.createChild("MainMenuAds").addComponent<bg::MainMenuAds>();
    eng::Engine* e = eng::Engine::current();
    if (auto* manager = e ? findPromotionManager(*e, &scene) : nullptr) {
      // Weak, so that a manager which outlives this scene is not left pointing at a destroyed
      // dialog.
      manager->rateUsDB = rateDb.root->weak();
      if (Node* notNow = rateDb.root->find("NotNowButton"))
        notNow->getComponent<eng::Button>()->onClick = [m = manager->weakAs<bg::CP_AdsManager>()] {
          if (auto* a = m.get()) a->CloseRateUsDB();
        };
      // Scheduled with zero delay instead of called here, because the scene is still being built.
      if (backFromPlay)
        e->scheduleCall(ads, "ShowRateUsDB", 0, [m = manager->weakAs<bg::CP_AdsManager>()] {
          if (auto* a = m.get()) a->ShowRateUsDB();
        });
    }
  }
  // The way on: agree and accept while the consent prompt asks, then Play.
  root.createChild("WayForward").addComponent<WayForward>().next = [prompt = consent.root, play = &playBtn] {
    // Worked out afresh on each call, so the answer follows the screen: Accept once it is
    // interactable, and the toggle whenever it is not.
    if (WayForward::Shown(prompt)) {
      Node* accept = prompt->find("AcceptButton");
      auto* button = accept ? accept->getComponent<eng::Button>() : nullptr;
      if (button && button->interactable) return WayForward::Shown(accept);
      return WayForward::Shown(prompt->find("ConsentToggle"));
    }
    return WayForward::Shown(play);
  };
  ensureSurvivors(scene);
}

}  // namespace content
