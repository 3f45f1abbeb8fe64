#pragma once
// The main menu (build index 1, "MainMenue").
//
// Nodes: "MenuContent" (what follows the consent prompt: the emblem, the title and, once the
// intro has played, "Buttons" with "PlayButton" and "PrivacyLink"), "CornerButtons" with
// "SoundButton" (SoundBtn_OnOff on its "Icon") and "RateButton" (RateUsBtn), "ConsentPrompt"
// (the consent dialog: "ConsentToggle" with its "CheckMark", "AcceptButton", "ConsentPrivacyLink"),
// "RateUsDialoge" (the rating dialog: "RateNowButton" with RateUs, "NotNowButton" with
// closeDb), "UIController" (UI_ControllerBackGammon for the main menu, QuitAPP for the back
// key), "StartUp" (PotraitKroScreneko with the consent prompt) and "MainMenuAds" (an empty node
// for the main menu's advertisement trigger).
//
// Consent: the accept button stores "Accepted" = 1 (saved at once) and shows what follows the
// prompt; from then on the prompt is skipped, until a reset of the statistics wipes the key.

#include "platform/scene/scene.h"

namespace content {

void buildMainMenuScene(eng::Scene& scene);

}  // namespace content
